#pragma once

#include "RecordingWindow.h"

#include <QStringList>

// What the practice told its window and played, in order, in a form QCOMPARE prints.
inline QStringList LogOf(const RecordingWindow& window) {
    QStringList log;
    for (const std::string& entry : window.Log) {
        log << QString::fromStdString(entry);
    }
    return log;
}
