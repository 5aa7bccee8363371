/*
 * Loads Qt's German qtbase translation from Qt's translation folder and installs it for the
 * application; the destructor removes it only when installing succeeded.
 */
#include "GermanQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

GermanQtTexts::GermanQtTexts() {
    if (translator_.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installed_ = QCoreApplication::installTranslator(&translator_);
    }
}

GermanQtTexts::~GermanQtTexts() {
    if (installed_) {
        QCoreApplication::removeTranslator(&translator_);
    }
}
