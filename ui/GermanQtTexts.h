#pragma once

#include <QTranslator>

// Qt's own texts in German (the line edits' context menu, the buttons of message boxes), for
// as long as it lives. Without Qt's German translation installed they stay English.
class GermanQtTexts {
public:
    GermanQtTexts();
    ~GermanQtTexts();
    GermanQtTexts(const GermanQtTexts&) = delete;
    GermanQtTexts& operator=(const GermanQtTexts&) = delete;

private:
    QTranslator translator_;
    bool installed_ = false;
};
