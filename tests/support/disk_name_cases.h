// Pairs of names with whether a disk that ignores case takes them for one: the table the
// converter's comparison and the app's use of it are both held to, so the two programs agree.
#pragma once

#include <string_view>

namespace tessel::testing {

struct DiskNameCase {
  std::string_view what;  // the rule the pair shows
  std::string_view a, b;  // UTF-8
  bool same;
};

inline constexpr DiskNameCase kDiskNameCases[] = {
    {"ASCII letters in either case", "Kit", "KIT", true},
    {"another name", "Kit", "Kit 2", false},
    {"a space more", "Kit", "Kit ", false},
    {"precomposed and decomposed", "Caf\u00e9", "Cafe\u0301", true},
    {"decomposed capital", "CAFE\u0301", "caf\u00e9", true},
    {"an accent is no case", "Cafe", "Caf\u00e9", false},
    {"umlaut and plain vowel", "B\u00e4r", "Bar", false},
    {"sharp s folds to ss", "Stra\u00dfe", "STRASSE", true},
    {"capital sharp s", "STRA\u1e9eE", "strasse", true},
    {"title-case digraph", "\u01c5emal", "\u01c4EMAL", true},
    {"small digraph", "\u01c6emal", "\u01c5emal", true},
    {"final and medial sigma", "\u03bf\u03b4\u03bf\u03c2", "\u039f\u0394\u039f\u03a3", true},
    {"final sigma spelt medial", "\u03bf\u03b4\u03bf\u03c2", "\u03bf\u03b4\u03bf\u03c3", true},
    {"Kelvin sign", "\u212a", "k", true},
    {"ligature fi", "\ufb01le", "FILE", true},
    {"dotted capital I", "\u0130", "i", false},
    {"Cyrillic", "\u041a\u0418\u0422", "\u043a\u0438\u0442", true},
    {"no case at all", "\u6771\u4eac", "\u6771\u4eac", true},
    {"two scripts look alike", "Kit", "\u041a\u0456t", false},
    {"emoji", "Kit \U0001F941", "KIT \U0001F941", true},
};

}  // namespace tessel::testing
