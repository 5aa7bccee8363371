#pragma once

#include <QByteArray>

// What the first close of a run that found no settings file writes, without sounds and with the
// window where it opened.
inline const QByteArray FreshSettings =
    "[General]\r\nOperandRange=9\r\nResultRange=10\r\nAddEnabled=1\r\nSubEnabled=0\r\n"
    "MulEnabled=0\r\nDivEnabled=0\r\nNegEnabled=0\r\nSoundEnabled=0\r\nScoresEnabled=1\r\n"
    "ShowSettings=1\r\nOperatorCharMul=\xB7\r\nOperatorCharDiv=:\r\n\r\n"
    "[FormMain]\r\nLeft=24\r\nTop=24\r\n\r\n";
