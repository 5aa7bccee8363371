#include "LocaleLanguage.h"

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>

namespace {

struct LanguageIdEntry {
    std::string_view name; // language[_TERRITORY][@modifier], as Normalized() writes it
    uint16_t id;
};

// The published Windows language identifiers for the locales the C library ships, and for the
// remaining countries of the major languages. Names the C library ships whose language and
// country have no published identifier are left out on purpose and so give
// UnspecifiedLanguageId: among them ar_IN, ar_SD, ar_SS, ru_UA, tr_CY, sq_MK, el_CY, de_BE,
// de_IT, en_DK, ca_AD and most languages without an identifier at all.
// The names sr_CS, sr_BA, sr_ME and ru_MD are not shipped by every C library; they are listed
// so that a user who has them set is recognised.
constexpr LanguageIdEntry LanguageIds[] = {
    // Arabic
    {"ar", 0x0001},
    {"ar_SA", 0x0401},
    {"ar_IQ", 0x0801},
    {"ar_EG", 0x0C01},
    {"ar_LY", 0x1001},
    {"ar_DZ", 0x1401},
    {"ar_MA", 0x1801},
    {"ar_TN", 0x1C01},
    {"ar_OM", 0x2001},
    {"ar_YE", 0x2401},
    {"ar_SY", 0x2801},
    {"ar_JO", 0x2C01},
    {"ar_LB", 0x3001},
    {"ar_KW", 0x3401},
    {"ar_AE", 0x3801},
    {"ar_BH", 0x3C01},
    {"ar_QA", 0x4001},
    // Bulgarian, Czech, Polish
    {"bg", 0x0002},
    {"bg_BG", 0x0402},
    {"cs", 0x0005},
    {"cs_CZ", 0x0405},
    {"pl", 0x0015},
    {"pl_PL", 0x0415},
    // Romanian, Russian
    {"ro", 0x0018},
    {"ro_RO", 0x0418},
    {"ro_MD", 0x0818},
    {"ru", 0x0019},
    {"ru_RU", 0x0419},
    {"ru_MD", 0x0819},
    // Croatian, Serbian and Bosnian share one primary language; the script is a modifier here
    // and part of the identifier there. Serbia and Montenegro (CS) has its own identifiers
    // beside those of Serbia (RS) and Montenegro (ME).
    {"hr", 0x001A},
    {"hr_HR", 0x041A},
    {"hr_BA", 0x101A},
    {"sr", 0x7C1A},
    {"sr@latin", 0x701A},
    {"sr@cyrillic", 0x6C1A},
    {"sr_CS", 0x0C1A},
    {"sr_CS@latin", 0x081A},
    {"sr_BA", 0x1C1A},
    {"sr_BA@latin", 0x181A},
    {"sr_RS", 0x281A},
    {"sr_RS@latin", 0x241A},
    {"sr_ME", 0x301A},
    {"sr_ME@latin", 0x2C1A},
    {"bs", 0x781A},
    {"bs_BA", 0x141A},
    {"bs_BA@cyrillic", 0x201A},
    // Slovak, Albanian, Turkish, Ukrainian, Belarusian, Slovenian, Persian
    {"sk", 0x001B},
    {"sk_SK", 0x041B},
    {"sq", 0x001C},
    {"sq_AL", 0x041C},
    {"tr", 0x001F},
    {"tr_TR", 0x041F},
    {"uk", 0x0022},
    {"uk_UA", 0x0422},
    {"be", 0x0023},
    {"be_BY", 0x0423},
    {"sl", 0x0024},
    {"sl_SI", 0x0424},
    {"fa", 0x0029},
    {"fa_IR", 0x0429},
    // German
    {"de", 0x0007},
    {"de_DE", 0x0407},
    {"de_CH", 0x0807},
    {"de_AT", 0x0C07},
    {"de_LU", 0x1007},
    {"de_LI", 0x1407},
    // English
    {"en", 0x0009},
    {"en_US", 0x0409},
    {"en_GB", 0x0809},
    {"en_AU", 0x0C09},
    {"en_CA", 0x1009},
    {"en_NZ", 0x1409},
    {"en_IE", 0x1809},
    {"en_ZA", 0x1C09},
    {"en_JM", 0x2009},
    {"en_029", 0x2409},
    {"en_BZ", 0x2809},
    {"en_TT", 0x2C09},
    {"en_ZW", 0x3009},
    {"en_PH", 0x3409},
    {"en_HK", 0x3C09},
    {"en_IN", 0x4009},
    {"en_MY", 0x4409},
    {"en_SG", 0x4809},
    // French
    {"fr", 0x000C},
    {"fr_FR", 0x040C},
    {"fr_BE", 0x080C},
    {"fr_CA", 0x0C0C},
    {"fr_CH", 0x100C},
    {"fr_LU", 0x140C},
    {"fr_MC", 0x180C},
    {"fr_029", 0x1C0C},
    {"fr_RE", 0x200C},
    {"fr_CD", 0x240C},
    {"fr_SN", 0x280C},
    {"fr_CM", 0x2C0C},
    {"fr_CI", 0x300C},
    {"fr_ML", 0x340C},
    {"fr_MA", 0x380C},
    {"fr_HT", 0x3C0C},
    // Italian
    {"it", 0x0010},
    {"it_IT", 0x0410},
    {"it_CH", 0x0810},
    // Spanish: Spain has the identifier of the international sort order, which is what a
    // Spanish user locale reports.
    {"es", 0x000A},
    {"es_MX", 0x080A},
    {"es_ES", 0x0C0A},
    {"es_GT", 0x100A},
    {"es_CR", 0x140A},
    {"es_PA", 0x180A},
    {"es_DO", 0x1C0A},
    {"es_VE", 0x200A},
    {"es_CO", 0x240A},
    {"es_PE", 0x280A},
    {"es_AR", 0x2C0A},
    {"es_EC", 0x300A},
    {"es_CL", 0x340A},
    {"es_UY", 0x380A},
    {"es_PY", 0x3C0A},
    {"es_BO", 0x400A},
    {"es_SV", 0x440A},
    {"es_HN", 0x480A},
    {"es_NI", 0x4C0A},
    {"es_PR", 0x500A},
    {"es_US", 0x540A},
    {"es_419", 0x580A},
    {"es_CU", 0x5C0A},
    // Portuguese, Dutch
    {"pt", 0x0016},
    {"pt_BR", 0x0416},
    {"pt_PT", 0x0816},
    {"nl", 0x0013},
    {"nl_NL", 0x0413},
    {"nl_BE", 0x0813},
    // Nordic languages
    {"da", 0x0006},
    {"da_DK", 0x0406},
    {"sv", 0x001D},
    {"sv_SE", 0x041D},
    {"sv_FI", 0x081D},
    {"no", 0x0014},
    {"no_NO", 0x0414},
    {"nb", 0x7C14},
    {"nb_NO", 0x0414},
    {"nn", 0x7814},
    {"nn_NO", 0x0814},
    {"fi", 0x000B},
    {"fi_FI", 0x040B},
    {"is", 0x000F},
    {"is_IS", 0x040F},
    {"fo", 0x0038},
    {"fo_FO", 0x0438},
    {"se", 0x003B},
    {"se_NO", 0x043B},
    {"se_SE", 0x083B},
    {"se_FI", 0x0C3B},
    {"kl", 0x006F},
    {"kl_GL", 0x046F},
    // Other European languages
    {"el", 0x0008},
    {"el_GR", 0x0408},
    {"hu", 0x000E},
    {"hu_HU", 0x040E},
    {"et", 0x0025},
    {"et_EE", 0x0425},
    {"lv", 0x0026},
    {"lv_LV", 0x0426},
    {"lt", 0x0027},
    {"lt_LT", 0x0427},
    {"mk", 0x002F},
    {"mk_MK", 0x042F},
    {"mt", 0x003A},
    {"mt_MT", 0x043A},
    {"ca", 0x0003},
    {"ca_ES", 0x0403},
    {"ca_ES@valencia", 0x0803},
    {"eu", 0x002D},
    {"eu_ES", 0x042D},
    {"gl", 0x0056},
    {"gl_ES", 0x0456},
    {"hsb", 0x002E},
    {"hsb_DE", 0x042E},
    {"dsb", 0x7C2E},
    {"dsb_DE", 0x082E},
    {"fy", 0x0062},
    {"fy_NL", 0x0462},
    {"lb", 0x006E},
    {"lb_LU", 0x046E},
    {"ga", 0x003C},
    {"ga_IE", 0x083C},
    {"gd", 0x0091},
    {"gd_GB", 0x0491},
    {"cy", 0x0052},
    {"cy_GB", 0x0452},
    {"br", 0x007E},
    {"br_FR", 0x047E},
    {"oc", 0x0082},
    {"oc_FR", 0x0482},
    // Caucasus, Central Asia and the Middle East
    {"hy", 0x002B},
    {"hy_AM", 0x042B},
    {"ka", 0x0037},
    {"ka_GE", 0x0437},
    {"az", 0x002C},
    {"az_AZ", 0x042C},
    {"az_AZ@cyrillic", 0x082C},
    {"kk", 0x003F},
    {"kk_KZ", 0x043F},
    {"ky", 0x0040},
    {"ky_KG", 0x0440},
    {"tk", 0x0042},
    {"tk_TM", 0x0442},
    {"uz", 0x0043},
    {"uz_UZ", 0x0443},
    {"uz_UZ@cyrillic", 0x0843},
    {"tg", 0x0028},
    {"tg_TJ", 0x0428},
    {"tt", 0x0044},
    {"tt_RU", 0x0444},
    {"sah", 0x0085},
    {"sah_RU", 0x0485},
    {"mn", 0x0050},
    {"mn_MN", 0x0450},
    {"he", 0x000D},
    {"he_IL", 0x040D},
    {"ckb", 0x0092},
    {"ckb_IQ", 0x0492},
    {"ps", 0x0063},
    {"ps_AF", 0x0463},
    {"syr", 0x005A},
    {"syr_SY", 0x045A},
    // East and South-East Asia
    {"zh", 0x7804},
    {"zh_TW", 0x0404},
    {"zh_CN", 0x0804},
    {"zh_HK", 0x0C04},
    {"zh_SG", 0x1004},
    {"zh_MO", 0x1404},
    {"ja", 0x0011},
    {"ja_JP", 0x0411},
    {"ko", 0x0012},
    {"ko_KR", 0x0412},
    {"vi", 0x002A},
    {"vi_VN", 0x042A},
    {"th", 0x001E},
    {"th_TH", 0x041E},
    {"id", 0x0021},
    {"id_ID", 0x0421},
    {"ms", 0x003E},
    {"ms_MY", 0x043E},
    {"ms_BN", 0x083E},
    {"fil", 0x0064},
    {"fil_PH", 0x0464},
    {"km", 0x0053},
    {"km_KH", 0x0453},
    {"lo", 0x0054},
    {"lo_LA", 0x0454},
    {"my", 0x0055},
    {"my_MM", 0x0455},
    {"bo", 0x0051},
    {"bo_CN", 0x0451},
    {"ug", 0x0080},
    {"ug_CN", 0x0480},
    {"mi", 0x0081},
    {"mi_NZ", 0x0481},
    // South Asia
    {"hi", 0x0039},
    {"hi_IN", 0x0439},
    {"bn", 0x0045},
    {"bn_IN", 0x0445},
    {"bn_BD", 0x0845},
    {"pa", 0x0046},
    {"pa_IN", 0x0446},
    {"pa_PK", 0x0846},
    {"gu", 0x0047},
    {"gu_IN", 0x0447},
    {"or", 0x0048},
    {"or_IN", 0x0448},
    {"ta", 0x0049},
    {"ta_IN", 0x0449},
    {"ta_LK", 0x0849},
    {"te", 0x004A},
    {"te_IN", 0x044A},
    {"kn", 0x004B},
    {"kn_IN", 0x044B},
    {"ml", 0x004C},
    {"ml_IN", 0x044C},
    {"as", 0x004D},
    {"as_IN", 0x044D},
    {"mr", 0x004E},
    {"mr_IN", 0x044E},
    {"sa", 0x004F},
    {"sa_IN", 0x044F},
    {"kok", 0x0057},
    {"kok_IN", 0x0457},
    {"mni", 0x0058},
    {"mni_IN", 0x0458},
    {"sd", 0x0059},
    {"sd_IN@devanagari", 0x0459},
    {"ks", 0x0060},
    {"ks_IN@devanagari", 0x0860},
    {"ne", 0x0061},
    {"ne_NP", 0x0461},
    {"ne_IN", 0x0861},
    {"si", 0x005B},
    {"si_LK", 0x045B},
    {"dv", 0x0065},
    {"dv_MV", 0x0465},
    {"dz_BT", 0x0C51},
    {"ur", 0x0020},
    {"ur_PK", 0x0420},
    {"ur_IN", 0x0820},
    // Africa
    {"af", 0x0036},
    {"af_ZA", 0x0436},
    {"am", 0x005E},
    {"am_ET", 0x045E},
    {"ff", 0x0067},
    {"ff_SN", 0x0867},
    {"ha", 0x0068},
    {"ha_NG", 0x0468},
    {"ig", 0x0070},
    {"ig_NG", 0x0470},
    {"yo", 0x006A},
    {"yo_NG", 0x046A},
    {"om", 0x0072},
    {"om_ET", 0x0472},
    {"so", 0x0077},
    {"so_SO", 0x0477},
    {"sw", 0x0041},
    {"sw_KE", 0x0441},
    {"ti", 0x0073},
    {"ti_ET", 0x0473},
    {"ti_ER", 0x0873},
    {"rw", 0x0087},
    {"rw_RW", 0x0487},
    {"wo", 0x0088},
    {"wo_SN", 0x0488},
    {"nso", 0x006C},
    {"nso_ZA", 0x046C},
    {"st", 0x0030},
    {"st_ZA", 0x0430},
    {"ts", 0x0031},
    {"ts_ZA", 0x0431},
    {"tn", 0x0032},
    {"tn_ZA", 0x0432},
    {"ve", 0x0033},
    {"ve_ZA", 0x0433},
    {"xh", 0x0034},
    {"xh_ZA", 0x0434},
    {"zu", 0x0035},
    {"zu_ZA", 0x0435},
    // The Americas
    {"quz", 0x006B},
    {"quz_PE", 0x0C6B},
    {"chr", 0x005C},
    {"chr_US", 0x045C},
    {"iu", 0x005D},
    {"iu_CA", 0x045D},
    {"iu_CA@latin", 0x085D},
};

// A name the lookup below can match: lower-case language, upper-case territory (letters or
// digits), lower-case modifier.
constexpr bool IsNormalized(std::string_view name) {
    enum class Part { Language, Territory, Modifier };
    Part part = Part::Language;
    for (const char c : name) {
        const bool lower = c >= 'a' && c <= 'z';
        const bool upperOrDigit = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (c == '_' && part == Part::Language) {
            part = Part::Territory;
        } else if (c == '@' && part != Part::Modifier) {
            part = Part::Modifier;
        } else if (part == Part::Territory ? !upperOrDigit : !lower) {
            return false;
        }
    }
    return !name.empty();
}

constexpr bool TableIsWellFormed() {
    for (size_t i = 0; i < std::size(LanguageIds); ++i) {
        if (!IsNormalized(LanguageIds[i].name)) {
            return false;
        }
        for (size_t j = i + 1; j < std::size(LanguageIds); ++j) {
            if (LanguageIds[i].name == LanguageIds[j].name) {
                return false;
            }
        }
    }
    return true;
}
static_assert(TableIsWellFormed(), "every locale name once, written as the lookup builds it");

struct LocaleNameParts {
    std::string_view language;
    std::string_view territory;
    std::string_view modifier;
    bool hasTerritory = false;
};

// Splits language[_TERRITORY][.codeset][@modifier]; the codeset is dropped.
LocaleNameParts Split(std::string_view name) {
    LocaleNameParts parts;
    if (const size_t at = name.find('@'); at != std::string_view::npos) {
        parts.modifier = name.substr(at + 1);
        name = name.substr(0, at);
    }
    if (const size_t dot = name.find('.'); dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    const size_t underscore = name.find('_');
    parts.language = name.substr(0, underscore);
    if (underscore != std::string_view::npos) {
        parts.hasTerritory = true;
        parts.territory = name.substr(underscore + 1);
    }
    return parts;
}

// ASCII only, so that the outcome does not depend on the locale the program runs in.
std::string AsciiLower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

std::string AsciiUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

std::string Normalized(const LocaleNameParts& parts, bool withModifier) {
    std::string key = AsciiLower(parts.language);
    if (parts.hasTerritory) {
        key += '_' + AsciiUpper(parts.territory);
    }
    if (withModifier) {
        key += '@' + AsciiLower(parts.modifier);
    }
    return key;
}

std::optional<uint16_t> Find(std::string_view key) {
    for (const LanguageIdEntry& entry : LanguageIds) {
        if (entry.name == key) {
            return entry.id;
        }
    }
    return std::nullopt;
}

bool IsCLocale(const LocaleNameParts& parts) {
    const std::string language = AsciiLower(parts.language);
    return !parts.hasTerritory && (language == "c" || language == "posix");
}

} // namespace

uint16_t WindowsLanguageId(std::string_view localeName) {
    if (localeName.empty()) {
        return InvariantLanguageId;
    }
    const LocaleNameParts parts = Split(localeName);
    if (IsCLocale(parts)) {
        return InvariantLanguageId;
    }
    if (parts.language.empty() || (parts.hasTerritory && parts.territory.empty())) {
        return UnspecifiedLanguageId;
    }
    if (!parts.modifier.empty()) {
        if (const std::optional<uint16_t> id = Find(Normalized(parts, true))) {
            return *id;
        }
    }
    return Find(Normalized(parts, false)).value_or(UnspecifiedLanguageId);
}
