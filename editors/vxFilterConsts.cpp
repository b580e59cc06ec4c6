/*
 * Defines the default English captions of the filter operators, the boolean connectives and the
 * filter drop-down's fixed entries, and registers them under the product "DataFilter". The
 * operators cover comparisons, pattern matches, list and range tests, relative dates and blank
 * tests. kFilterConsts pairs each text with the name a translation replaces it by.
 * vxFilterConstsInitialize and vxFilterConstsFinalize both pass filterConstsStartCount and name
 * the same product.
 */
#include "editors/vxFilterConsts.h"

#include "editors/vxEditConsts.h"

TvdResourceString vxSFilterOperatorEqual("equals");
TvdResourceString vxSFilterOperatorNotEqual("does not equal");
TvdResourceString vxSFilterOperatorLess("is less than");
TvdResourceString vxSFilterOperatorLessEqual("is less than or equal to");
TvdResourceString vxSFilterOperatorGreater("is greater than");
TvdResourceString vxSFilterOperatorGreaterEqual("is greater than or equal to");
TvdResourceString vxSFilterOperatorLike("like");
TvdResourceString vxSFilterOperatorNotLike("not like");
TvdResourceString vxSFilterOperatorBetween("between");
TvdResourceString vxSFilterOperatorNotBetween("not between");
TvdResourceString vxSFilterOperatorInList("in");
TvdResourceString vxSFilterOperatorNotInList("not in");
// These relative-date texts carry no date logic of their own; translating them changes the wording
// shown and nothing about which days match.
TvdResourceString vxSFilterOperatorYesterday("is yesterday");
TvdResourceString vxSFilterOperatorToday("is today");
TvdResourceString vxSFilterOperatorTomorrow("is tomorrow");
TvdResourceString vxSFilterOperatorLast7Days("is last 7 days");
TvdResourceString vxSFilterOperatorLastWeek("is last week");
TvdResourceString vxSFilterOperatorLast14Days("is last 14 days");
TvdResourceString vxSFilterOperatorLastTwoWeeks("is last two weeks");
TvdResourceString vxSFilterOperatorLast30Days("is last 30 days");
TvdResourceString vxSFilterOperatorLastMonth("is last month");
TvdResourceString vxSFilterOperatorLastYear("is last year");
TvdResourceString vxSFilterOperatorPast("is past");
TvdResourceString vxSFilterOperatorThisWeek("is this week");
TvdResourceString vxSFilterOperatorThisMonth("is this month");
TvdResourceString vxSFilterOperatorThisYear("is this year");
TvdResourceString vxSFilterOperatorNext7Days("is next 7 days");
TvdResourceString vxSFilterOperatorNextWeek("is next week");
TvdResourceString vxSFilterOperatorNext14Days("is next 14 days");
TvdResourceString vxSFilterOperatorNextTwoWeeks("is next two weeks");
TvdResourceString vxSFilterOperatorNext30Days("is next 30 days");
TvdResourceString vxSFilterOperatorNextMonth("is next month");
TvdResourceString vxSFilterOperatorNextYear("is next year");
TvdResourceString vxSFilterOperatorFuture("is future");
// These lower-case connectives are separate texts from the filter control's upper-case "AND" and
// "OR" in vxFilterControlStrs.cpp, registered under another product, so each set is translated on
// its own.
TvdResourceString vxSFilterAndCaption("and");
TvdResourceString vxSFilterOrCaption("or");
TvdResourceString vxSFilterNotCaption("not");
// The bare "blank" and the operator "is blank" below are distinct entries; changing one in a
// translation leaves the other as it was.
TvdResourceString vxSFilterBlankCaption("blank");
TvdResourceString vxSFilterOperatorIsNull("is blank");
TvdResourceString vxSFilterOperatorIsNotNull("is not blank");
TvdResourceString vxSFilterOperatorBeginsWith("begins with");
TvdResourceString vxSFilterOperatorDoesNotBeginWith("does not begin with");
TvdResourceString vxSFilterOperatorEndsWith("ends with");
TvdResourceString vxSFilterOperatorDoesNotEndWith("does not end with");
TvdResourceString vxSFilterOperatorContains("contains");
TvdResourceString vxSFilterOperatorDoesNotContain("does not contain");
// The parentheses and the ellipsis are part of each value, so a translation must supply them
// itself if it wants them.
TvdResourceString vxSFilterBoxAllCaption("(All)");
TvdResourceString vxSFilterBoxCustomCaption("(Custom...)");
TvdResourceString vxSFilterBoxBlanksCaption("(Blanks)");
TvdResourceString vxSFilterBoxNonBlanksCaption("(NonBlanks)");

namespace {

// Passed to both the initialize and the finalize call of this file; it starts at zero and lives
// for the whole program.
int filterConstsStartCount = 0;

// Each entry pairs the key a translation uses with the address of a text. Every text declared
// above appears here once, in the same order, and each key equals its variable's name. A key
// changed here and not in a translation leaves that text untranslated.
const TvxResStringEntry kFilterConsts[] = {
    {"vxSFilterOperatorEqual", &vxSFilterOperatorEqual},
    {"vxSFilterOperatorNotEqual", &vxSFilterOperatorNotEqual},
    {"vxSFilterOperatorLess", &vxSFilterOperatorLess},
    {"vxSFilterOperatorLessEqual", &vxSFilterOperatorLessEqual},
    {"vxSFilterOperatorGreater", &vxSFilterOperatorGreater},
    {"vxSFilterOperatorGreaterEqual", &vxSFilterOperatorGreaterEqual},
    {"vxSFilterOperatorLike", &vxSFilterOperatorLike},
    {"vxSFilterOperatorNotLike", &vxSFilterOperatorNotLike},
    {"vxSFilterOperatorBetween", &vxSFilterOperatorBetween},
    {"vxSFilterOperatorNotBetween", &vxSFilterOperatorNotBetween},
    {"vxSFilterOperatorInList", &vxSFilterOperatorInList},
    {"vxSFilterOperatorNotInList", &vxSFilterOperatorNotInList},
    {"vxSFilterOperatorYesterday", &vxSFilterOperatorYesterday},
    {"vxSFilterOperatorToday", &vxSFilterOperatorToday},
    {"vxSFilterOperatorTomorrow", &vxSFilterOperatorTomorrow},
    {"vxSFilterOperatorLast7Days", &vxSFilterOperatorLast7Days},
    {"vxSFilterOperatorLastWeek", &vxSFilterOperatorLastWeek},
    {"vxSFilterOperatorLast14Days", &vxSFilterOperatorLast14Days},
    {"vxSFilterOperatorLastTwoWeeks", &vxSFilterOperatorLastTwoWeeks},
    {"vxSFilterOperatorLast30Days", &vxSFilterOperatorLast30Days},
    {"vxSFilterOperatorLastMonth", &vxSFilterOperatorLastMonth},
    {"vxSFilterOperatorLastYear", &vxSFilterOperatorLastYear},
    {"vxSFilterOperatorPast", &vxSFilterOperatorPast},
    {"vxSFilterOperatorThisWeek", &vxSFilterOperatorThisWeek},
    {"vxSFilterOperatorThisMonth", &vxSFilterOperatorThisMonth},
    {"vxSFilterOperatorThisYear", &vxSFilterOperatorThisYear},
    {"vxSFilterOperatorNext7Days", &vxSFilterOperatorNext7Days},
    {"vxSFilterOperatorNextWeek", &vxSFilterOperatorNextWeek},
    {"vxSFilterOperatorNext14Days", &vxSFilterOperatorNext14Days},
    {"vxSFilterOperatorNextTwoWeeks", &vxSFilterOperatorNextTwoWeeks},
    {"vxSFilterOperatorNext30Days", &vxSFilterOperatorNext30Days},
    {"vxSFilterOperatorNextMonth", &vxSFilterOperatorNextMonth},
    {"vxSFilterOperatorNextYear", &vxSFilterOperatorNextYear},
    {"vxSFilterOperatorFuture", &vxSFilterOperatorFuture},
    {"vxSFilterAndCaption", &vxSFilterAndCaption},
    {"vxSFilterOrCaption", &vxSFilterOrCaption},
    {"vxSFilterNotCaption", &vxSFilterNotCaption},
    {"vxSFilterBlankCaption", &vxSFilterBlankCaption},
    {"vxSFilterOperatorIsNull", &vxSFilterOperatorIsNull},
    {"vxSFilterOperatorIsNotNull", &vxSFilterOperatorIsNotNull},
    {"vxSFilterOperatorBeginsWith", &vxSFilterOperatorBeginsWith},
    {"vxSFilterOperatorDoesNotBeginWith", &vxSFilterOperatorDoesNotBeginWith},
    {"vxSFilterOperatorEndsWith", &vxSFilterOperatorEndsWith},
    {"vxSFilterOperatorDoesNotEndWith", &vxSFilterOperatorDoesNotEndWith},
    {"vxSFilterOperatorContains", &vxSFilterOperatorContains},
    {"vxSFilterOperatorDoesNotContain", &vxSFilterOperatorDoesNotContain},
    {"vxSFilterBoxAllCaption", &vxSFilterBoxAllCaption},
    {"vxSFilterBoxCustomCaption", &vxSFilterBoxCustomCaption},
    {"vxSFilterBoxBlanksCaption", &vxSFilterBoxBlanksCaption},
    {"vxSFilterBoxNonBlanksCaption", &vxSFilterBoxNonBlanksCaption},
};

}  // namespace

// Hands the whole table to the repository under the product name "DataFilter".
void vxFilterConstsInitialize() { vxRegisterResStrings(filterConstsStartCount, "DataFilter", kFilterConsts); }

// Withdraws by product name only, so this string must match the one used at registration exactly.
void vxFilterConstsFinalize() { vxUnregisterResStrings(filterConstsStartCount, "DataFilter"); }
