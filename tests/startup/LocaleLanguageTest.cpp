/*
 * Checks WindowsLanguageId, which turns a locale name of the form
 * language[_TERRITORY][.codeset][@modifier] into a 16-bit language identifier. Every table has the
 * columns name and id, and every test slot hands its current row to CompareIdentifier. The tables
 * cover each identifier on the gate's list, the same languages in other countries, common
 * languages, the spellings of a name, and names that give InvariantLanguageId or
 * UnspecifiedLanguageId.
 */
#include "LocaleLanguage.h"

#include <QTest>

#include <string>

class LocaleLanguageTest : public QObject {
    Q_OBJECT

private slots:
    // Each identifier the gate lists, reached from the locale name a user of that language and
    // country has set.
    void listedLanguagesByCountry_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("id");

        // These rows follow the order of the gate's list, so each listed value is reached from at
        // least one real locale name; the gate compares its stored identifier against exactly
        // these values.
        QTest::newRow("Arabic, Saudi Arabia") << QByteArray("ar_SA.UTF-8") << 0x0401;
        QTest::newRow("Arabic, Iraq") << QByteArray("ar_IQ.UTF-8") << 0x0801;
        QTest::newRow("Arabic, Egypt") << QByteArray("ar_EG.UTF-8") << 0x0C01;
        QTest::newRow("Arabic, Libya") << QByteArray("ar_LY.UTF-8") << 0x1001;
        QTest::newRow("Arabic, Algeria") << QByteArray("ar_DZ.UTF-8") << 0x1401;
        QTest::newRow("Arabic, Morocco") << QByteArray("ar_MA.UTF-8") << 0x1801;
        QTest::newRow("Arabic, Tunisia") << QByteArray("ar_TN.UTF-8") << 0x1C01;
        QTest::newRow("Arabic, Oman") << QByteArray("ar_OM.UTF-8") << 0x2001;
        QTest::newRow("Arabic, Yemen") << QByteArray("ar_YE.UTF-8") << 0x2401;
        QTest::newRow("Arabic, Syria") << QByteArray("ar_SY.UTF-8") << 0x2801;
        QTest::newRow("Arabic, Jordan") << QByteArray("ar_JO.UTF-8") << 0x2C01;
        QTest::newRow("Arabic, Lebanon") << QByteArray("ar_LB.UTF-8") << 0x3001;
        QTest::newRow("Arabic, Kuwait") << QByteArray("ar_KW.UTF-8") << 0x3401;
        QTest::newRow("Arabic, United Arab Emirates") << QByteArray("ar_AE.UTF-8") << 0x3801;
        QTest::newRow("Arabic, Bahrain") << QByteArray("ar_BH.UTF-8") << 0x3C01;
        QTest::newRow("Arabic, Qatar") << QByteArray("ar_QA.UTF-8") << 0x4001;
        QTest::newRow("Bulgarian") << QByteArray("bg_BG.UTF-8") << 0x0402;
        QTest::newRow("Czech") << QByteArray("cs_CZ.UTF-8") << 0x0405;
        QTest::newRow("Polish") << QByteArray("pl_PL.UTF-8") << 0x0415;
        QTest::newRow("Romanian") << QByteArray("ro_RO.UTF-8") << 0x0418;
        QTest::newRow("Russian") << QByteArray("ru_RU.UTF-8") << 0x0419;
        QTest::newRow("Croatian") << QByteArray("hr_HR.UTF-8") << 0x041A;
        QTest::newRow("Serbian, Cyrillic, Serbia and Montenegro")
            << QByteArray("sr_CS.UTF-8") << 0x0C1A;
        QTest::newRow("Slovak") << QByteArray("sk_SK.UTF-8") << 0x041B;
        QTest::newRow("Albanian") << QByteArray("sq_AL.UTF-8") << 0x041C;
        QTest::newRow("Turkish") << QByteArray("tr_TR.UTF-8") << 0x041F;
        QTest::newRow("Ukrainian") << QByteArray("uk_UA.UTF-8") << 0x0422;
        QTest::newRow("Belarusian") << QByteArray("be_BY.UTF-8") << 0x0423;
        QTest::newRow("Slovenian") << QByteArray("sl_SI.UTF-8") << 0x0424;
        QTest::newRow("Serbian, Latin, Serbia and Montenegro")
            << QByteArray("sr_CS.UTF-8@latin") << 0x081A;
        QTest::newRow("Persian") << QByteArray("fa_IR.UTF-8") << 0x0429;
        // Yugoslavia was Serbia and Montenegro's name until 2003; older C libraries shipped
        // sr_YU in Latin script and sr_YU@cyrillic.
        QTest::newRow("Serbian, Latin, Yugoslavia") << QByteArray("sr_YU") << 0x081A;
        // The default script depends on the territory. sr_YU without a modifier, like sr_YU@latin,
        // gives the Latin identifier, and @cyrillic gives the Cyrillic one, while sr_CS without a
        // modifier gives the Cyrillic one.
        QTest::newRow("Serbian, Latin, Yugoslavia, as modifier")
            << QByteArray("sr_YU.UTF-8@latin") << 0x081A;
        QTest::newRow("Serbian, Cyrillic, Yugoslavia")
            << QByteArray("sr_YU.ISO-8859-5@cyrillic") << 0x0C1A;
    }

    void listedLanguagesByCountry() { CompareIdentifier(); }

    // The same languages in other countries or scripts have identifiers of their own, or none
    // at all; the locales the C library ships for them must not fall onto a listed one.
    void listedLanguagesElsewhere_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("id");

        // In these rows the language is listed but the country is not. Each must give a different
        // identifier, or 0x1000 where that country has none for the language.
        QTest::newRow("Russian, Moldova") << QByteArray("ru_MD.UTF-8") << 0x0819;
        // Russian in Ukraine gives 0x1000, neither Russian's nor Ukrainian's listed value, so the
        // territory alone never pulls in a listed identifier.
        QTest::newRow("Russian, Ukraine") << QByteArray("ru_UA.UTF-8") << 0x1000;
        QTest::newRow("Romanian, Moldova") << QByteArray("ro_MD.UTF-8") << 0x0818;
        // Serbian in Serbia and in Montenegro has one identifier per script, none equal to the
        // listed Serbia and Montenegro ones.
        QTest::newRow("Serbian, Cyrillic, Serbia") << QByteArray("sr_RS.UTF-8") << 0x281A;
        QTest::newRow("Serbian, Latin, Serbia") << QByteArray("sr_RS.UTF-8@latin") << 0x241A;
        QTest::newRow("Serbian, Cyrillic, Montenegro") << QByteArray("sr_ME.UTF-8") << 0x301A;
        QTest::newRow("Serbian, Latin, Montenegro") << QByteArray("sr_ME@latin") << 0x2C1A;
        QTest::newRow("Serbian, Cyrillic, Bosnia") << QByteArray("sr_BA.UTF-8") << 0x1C1A;
        QTest::newRow("Serbian, Latin, Bosnia") << QByteArray("sr_BA@latin") << 0x181A;
        QTest::newRow("Croatian, Bosnia") << QByteArray("hr_BA.UTF-8") << 0x101A;
        QTest::newRow("Bosnian, Latin") << QByteArray("bs_BA.UTF-8") << 0x141A;
        QTest::newRow("Bosnian, Cyrillic") << QByteArray("bs_BA@cyrillic") << 0x201A;
        QTest::newRow("Arabic, India") << QByteArray("ar_IN.UTF-8") << 0x1000;
        QTest::newRow("Arabic, Sudan") << QByteArray("ar_SD.UTF-8") << 0x1000;
        QTest::newRow("Arabic, South Sudan") << QByteArray("ar_SS.UTF-8") << 0x1000;
        QTest::newRow("Turkish, Cyprus") << QByteArray("tr_CY.UTF-8") << 0x1000;
        QTest::newRow("Albanian, North Macedonia") << QByteArray("sq_MK.UTF-8") << 0x1000;
        QTest::newRow("Russian, Belarus") << QByteArray("ru_BY.UTF-8") << 0x1000;
        // Here @latin changes nothing and the listed identifier stays, unlike Serbian, where the
        // script picks the identifier.
        QTest::newRow("Belarusian in Latin script is still Belarus")
            << QByteArray("be_BY.UTF-8@latin") << 0x0423;
    }

    void listedLanguagesElsewhere() { CompareIdentifier(); }

    void majorLanguages_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("id");

        // Languages the gate does not list, across countries and scripts. German in Belgium has no
        // identifier and gives 0x1000.
        QTest::newRow("German, Germany") << QByteArray("de_DE.UTF-8") << 0x0407;
        QTest::newRow("German, Switzerland") << QByteArray("de_CH.UTF-8") << 0x0807;
        QTest::newRow("German, Austria") << QByteArray("de_AT.UTF-8") << 0x0C07;
        QTest::newRow("German, Luxembourg") << QByteArray("de_LU.UTF-8") << 0x1007;
        QTest::newRow("German, Liechtenstein") << QByteArray("de_LI.UTF-8") << 0x1407;
        QTest::newRow("German, Belgium") << QByteArray("de_BE.UTF-8") << 0x1000;
        QTest::newRow("English, United States") << QByteArray("en_US.UTF-8") << 0x0409;
        QTest::newRow("English, United Kingdom") << QByteArray("en_GB.UTF-8") << 0x0809;
        QTest::newRow("English, India") << QByteArray("en_IN") << 0x4009;
        QTest::newRow("French, France") << QByteArray("fr_FR.UTF-8") << 0x040C;
        QTest::newRow("French, Canada") << QByteArray("fr_CA.UTF-8") << 0x0C0C;
        QTest::newRow("Italian, Switzerland") << QByteArray("it_CH.UTF-8") << 0x0810;
        QTest::newRow("Spanish, Spain") << QByteArray("es_ES.UTF-8") << 0x0C0A;
        QTest::newRow("Spanish, Mexico") << QByteArray("es_MX.UTF-8") << 0x080A;
        QTest::newRow("Spanish, United States") << QByteArray("es_US.UTF-8") << 0x540A;
        QTest::newRow("Portuguese, Brazil") << QByteArray("pt_BR.UTF-8") << 0x0416;
        QTest::newRow("Portuguese, Portugal") << QByteArray("pt_PT.UTF-8") << 0x0816;
        QTest::newRow("Dutch, Belgium") << QByteArray("nl_BE.UTF-8") << 0x0813;
        QTest::newRow("Danish") << QByteArray("da_DK.UTF-8") << 0x0406;
        QTest::newRow("Swedish, Finland") << QByteArray("sv_FI.UTF-8") << 0x081D;
        QTest::newRow("Norwegian Bokmal") << QByteArray("nb_NO.UTF-8") << 0x0414;
        QTest::newRow("Norwegian Nynorsk") << QByteArray("nn_NO.UTF-8") << 0x0814;
        QTest::newRow("Finnish") << QByteArray("fi_FI.UTF-8") << 0x040B;
        QTest::newRow("Greek") << QByteArray("el_GR.UTF-8") << 0x0408;
        QTest::newRow("Hungarian") << QByteArray("hu_HU.UTF-8") << 0x040E;
        QTest::newRow("Chinese, China") << QByteArray("zh_CN.UTF-8") << 0x0804;
        QTest::newRow("Chinese, Taiwan") << QByteArray("zh_TW.UTF-8") << 0x0404;
        QTest::newRow("Chinese, Hong Kong") << QByteArray("zh_HK.UTF-8") << 0x0C04;
        QTest::newRow("Japanese") << QByteArray("ja_JP.UTF-8") << 0x0411;
        QTest::newRow("Korean") << QByteArray("ko_KR.UTF-8") << 0x0412;
        QTest::newRow("Hindi") << QByteArray("hi_IN.UTF-8") << 0x0439;
        QTest::newRow("Hebrew") << QByteArray("he_IL.UTF-8") << 0x040D;
        // A modifier that is not a script can select an identifier as well: @valencia gives
        // Catalan of Valencia.
        QTest::newRow("Catalan, Valencia") << QByteArray("ca_ES.UTF-8@valencia") << 0x0803;
        QTest::newRow("Uzbek, Latin") << QByteArray("uz_UZ.UTF-8") << 0x0443;
        QTest::newRow("Uzbek, Cyrillic") << QByteArray("uz_UZ.UTF-8@cyrillic") << 0x0843;
        // The older language code no gives the same identifier as nb.
        QTest::newRow("Norwegian, old name of Bokmal") << QByteArray("no_NO.UTF-8") << 0x0414;
        // A three-letter code is read when it is the language's own code, as quz is. Writing rus
        // for a two-letter language gives no identifier, as namesWithoutLanguage shows.
        QTest::newRow("Quechua, Cusco") << QByteArray("quz_PE.UTF-8") << 0x0C6B;
        // For Sindhi in India the script decides: without a modifier there is no identifier, and
        // with @devanagari there is.
        QTest::newRow("Sindhi, Arabic script, India") << QByteArray("sd_IN.UTF-8") << 0x1000;
        QTest::newRow("Sindhi, Devanagari, India")
            << QByteArray("sd_IN.UTF-8@devanagari") << 0x0459;
        QTest::newRow("Kashmiri, Devanagari, India")
            << QByteArray("ks_IN.UTF-8@devanagari") << 0x0860;
        QTest::newRow("Azerbaijani, Latin") << QByteArray("az_AZ.UTF-8") << 0x042C;
        QTest::newRow("Punjabi, Pakistan, Arabic script") << QByteArray("pa_PK.UTF-8") << 0x0846;
        QTest::newRow("Fulah, Senegal") << QByteArray("ff_SN.UTF-8") << 0x0867;
    }

    void majorLanguages() { CompareIdentifier(); }

    // The parts of language[_TERRITORY][.codeset][@modifier] that matter and those that do not.
    void nameForms_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("id");

        // The codeset is dropped whatever its spelling, and letter case is ignored in language,
        // territory and modifier.
        QTest::newRow("no codeset") << QByteArray("ru_RU") << 0x0419;
        QTest::newRow("legacy codeset") << QByteArray("ru_RU.KOI8-R") << 0x0419;
        QTest::newRow("codeset in lower case") << QByteArray("ru_RU.utf8") << 0x0419;
        QTest::newRow("territory in lower case") << QByteArray("ru_ru.UTF-8") << 0x0419;
        QTest::newRow("all in upper case") << QByteArray("RU_RU.UTF-8") << 0x0419;
        // @LATIN in upper case still picks the Latin identifier, and @cyrillic on sr_RS gives the
        // same as no modifier.
        QTest::newRow("modifier in upper case") << QByteArray("sr_RS@LATIN") << 0x241A;
        QTest::newRow("script modifier naming the default")
            << QByteArray("sr_RS@cyrillic") << 0x281A;
        // A modifier that names no script is passed over, as with @euro, an empty modifier or a
        // keyword=value pair.
        QTest::newRow("currency modifier ignored") << QByteArray("de_DE@euro") << 0x0407;
        QTest::newRow("codeset and currency modifier")
            << QByteArray("de_DE.ISO-8859-15@euro") << 0x0407;
        QTest::newRow("empty modifier") << QByteArray("ru_RU@") << 0x0419;
        QTest::newRow("keyword as modifier ignored")
            << QByteArray("ru_RU@collation=phonebook") << 0x0419;
        // A language alone has an identifier apart from any language-and-territory one; ru gives
        // 0x0019 with or without a codeset.
        QTest::newRow("language alone") << QByteArray("ru") << 0x0019;
        QTest::newRow("language alone with codeset") << QByteArray("ru.UTF-8") << 0x0019;
        QTest::newRow("German alone") << QByteArray("de") << 0x0007;
        QTest::newRow("Arabic alone") << QByteArray("ar") << 0x0001;
        // Serbian and Chinese alone have their own language-only identifiers, and Serbian alone
        // still reads @latin.
        QTest::newRow("Serbian alone") << QByteArray("sr") << 0x7C1A;
        QTest::newRow("Serbian alone, Latin") << QByteArray("sr@latin") << 0x701A;
        QTest::newRow("Chinese alone") << QByteArray("zh") << 0x7804;
        // A territory of three digits is accepted; es_419 gives an identifier of its own.
        QTest::newRow("region of digits") << QByteArray("es_419.UTF-8") << 0x580A;
    }

    void nameForms() { CompareIdentifier(); }

    // Names that select no language: the C locale, and everything no table row answers.
    void namesWithoutLanguage_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("id");

        // Empty, C and POSIX, with or without a codeset, give InvariantLanguageId. Every other
        // name that no row answers gives UnspecifiedLanguageId.
        QTest::newRow("empty") << QByteArray("") << int(InvariantLanguageId);
        QTest::newRow("C") << QByteArray("C") << int(InvariantLanguageId);
        QTest::newRow("POSIX") << QByteArray("POSIX") << int(InvariantLanguageId);
        QTest::newRow("C with codeset") << QByteArray("C.UTF-8") << int(InvariantLanguageId);
        QTest::newRow("C with other codeset") << QByteArray("C.utf8") << int(InvariantLanguageId);
        // C with a territory is not the C locale, so it gives UnspecifiedLanguageId.
        QTest::newRow("C with a territory") << QByteArray("C_RU") << int(UnspecifiedLanguageId);
        QTest::newRow("unknown language")
            << QByteArray("xx_YY.UTF-8") << int(UnspecifiedLanguageId);
        QTest::newRow("unknown territory")
            << QByteArray("ru_XX.UTF-8") << int(UnspecifiedLanguageId);
        QTest::newRow("language without identifier")
            << QByteArray("eo.UTF-8") << int(UnspecifiedLanguageId);
        // A malformed name fails as a whole rather than falling back to its language. ru_, _RU, a
        // second territory, a trailing blank, a hyphen or a part of the wrong length all give
        // UnspecifiedLanguageId, not 0x0019.
        QTest::newRow("territory without language")
            << QByteArray("_RU") << int(UnspecifiedLanguageId);
        QTest::newRow("underscore without territory")
            << QByteArray("ru_") << int(UnspecifiedLanguageId);
        QTest::newRow("second territory") << QByteArray("ru_RU_RU") << int(UnspecifiedLanguageId);
        QTest::newRow("blank behind the name")
            << QByteArray("ru_RU ") << int(UnspecifiedLanguageId);
        QTest::newRow("codeset alone") << QByteArray(".UTF-8") << int(UnspecifiedLanguageId);
        QTest::newRow("modifier alone") << QByteArray("@latin") << int(UnspecifiedLanguageId);
        QTest::newRow("language tag with a hyphen")
            << QByteArray("ru-RU") << int(UnspecifiedLanguageId);
        QTest::newRow("three-letter code of a two-letter language")
            << QByteArray("rus_RU.UTF-8") << int(UnspecifiedLanguageId);
        QTest::newRow("territory of three letters")
            << QByteArray("ru_RUS.UTF-8") << int(UnspecifiedLanguageId);
        QTest::newRow("script as a territory")
            << QByteArray("sr_Latn_RS") << int(UnspecifiedLanguageId);
        // No alias lookup happens here: russian is no locale name and gives UnspecifiedLanguageId.
        // Resolving aliases is left to the gate's FindLocaleAlias step.
        QTest::newRow("alias of the C library")
            << QByteArray("russian") << int(UnspecifiedLanguageId);
        QTest::newRow("path to a locale")
            << QByteArray("/usr/lib/locale/ru_RU") << int(UnspecifiedLanguageId);
        // Non-ASCII language letters and a name of 100000 letters must be rejected like any other
        // unknown name.
        QTest::newRow("non-ASCII language")
            << QByteArray("\xD1\x80\xD1\x83_RU") << int(UnspecifiedLanguageId);
        QTest::newRow("very long name") << QByteArray(100000, 'r') << int(UnspecifiedLanguageId);
    }

    void namesWithoutLanguage() { CompareIdentifier(); }

private:
    // Every table here has the columns name and id.
    static void CompareIdentifier() {
        // QFETCH reads the current row of whichever _data table belongs to the calling slot. That
        // works only because every table here uses the same column names and types.
        QFETCH(QByteArray, name);
        QFETCH(int, id);
        // The identifier is widened to int to match the int column, since QCOMPARE needs both
        // sides of one type.
        QCOMPARE(int(WindowsLanguageId(name.toStdString())), id);
    }
};

QTEST_APPLESS_MAIN(LocaleLanguageTest)
#include "LocaleLanguageTest.moc"
