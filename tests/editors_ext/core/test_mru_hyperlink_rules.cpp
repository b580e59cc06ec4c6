// The MRU editor's list rule (moves, inserts, cutting with the delete
// event, letter case) and the hyperlink editor's prefix and start rules.
#include <gtest/gtest.h>

#include <vector>

#include "editors/vxEditConsts.h"
#include "editors_ext/vxHyperLinkEditRules.h"
#include "editors_ext/vxMRUEditRules.h"

namespace {

// The list as "A,B,C".
String Joined(const TStrings& items) {
  String s;
  for (int i = 0; i < items.Count(); ++i) s += (i ? "," : "") + items.Strings(i);
  return s;
}

// A list with the texts, and what its events heard.
struct MRUList {
  TStringList items;
  std::vector<int> deleted;
  std::vector<String> announced;
  std::vector<String> deletedTexts;

  explicit MRUList(std::initializer_list<const char*> texts) {
    for (const char* t : texts) items.Add(t);
  }
  void Add(std::string_view text, int max) {
    vxAddMRUItem(items, text, max, [&](const String& t) { announced.push_back(t); }, Deleting());
  }
  TvxMRUDeleteItem Deleting() {
    return [&](int index) {
      deleted.push_back(index);
      deletedTexts.push_back(items.Strings(index));
    };
  }
};

TEST(MRUEditRules, EnteredTextsMoveToTheTopAndTheListIsCut) {
  MRUList list{"A", "B", "C"};
  list.Add("B", 3);
  EXPECT_EQ(Joined(list.items), "B,A,C");
  EXPECT_TRUE(list.announced.empty());
  list.Add("D", 3);
  EXPECT_EQ(Joined(list.items), "D,B,A");
  EXPECT_EQ(list.deleted, std::vector<int>{3});
  EXPECT_EQ(list.deletedTexts, std::vector<String>{"C"});  // told before the item goes
  EXPECT_EQ(list.announced, std::vector<String>{"D"});

  // The top text and an empty one change nothing and tell nothing.
  list.Add("D", 3);
  list.Add("", 3);
  EXPECT_EQ(Joined(list.items), "D,B,A");
  EXPECT_EQ(list.deleted.size(), 1u);
  EXPECT_EQ(list.announced.size(), 1u);

  // Another letter case is the same text, which keeps its letters.
  list.Add("a", 3);
  EXPECT_EQ(Joined(list.items), "A,D,B");
  EXPECT_EQ(list.announced.size(), 1u);

  // No announcement asked: inserted silently; no maximum: nothing cut.
  vxAddMRUItem(list.items, "E", 0, nullptr, list.Deleting());
  EXPECT_EQ(Joined(list.items), "E,A,D,B");
  EXPECT_EQ(list.deleted.size(), 1u);
}

TEST(MRUEditRules, LoweringTheMaximumCutsFromTheEnd) {
  EXPECT_EQ(vxMRUMaxItemCount(-4), 0);
  EXPECT_EQ(vxMRUMaxItemCount(2), 2);
  MRUList list{"A", "B", "C", "D", "E"};
  vxCutMRUList(list.items, 0, list.Deleting());
  EXPECT_EQ(list.items.Count(), 5);
  vxCutMRUList(list.items, 2, list.Deleting());
  EXPECT_EQ(Joined(list.items), "A,B");
  EXPECT_EQ(list.deleted, (std::vector<int>{4, 3, 2}));

  // A handler that deletes the item itself does not lose a second one.
  MRUList own{"A", "B", "C"};
  vxCutMRUList(own.items, 2, [&](int index) { own.items.Delete(index); });
  EXPECT_EQ(Joined(own.items), "A,B");
}

TEST(HyperLinkEditRules, ThePrefixGoesInFrontOfALinkThatLacksIt) {
  struct Case {
    const char* text;
    const char* prefix;
    const char* link;
  } const cases[] = {
      {"example.com", "http://", "http://example.com"},
      {"  example.com  ", "http://", "http://example.com"},
      {"http://example.com", "http://", "http://example.com"},
      {"HTTP://example.com", "http://", "http://HTTP://example.com"},  // letter case counts
      {"", "http://", ""},
      {"   ", "http://", ""},
      {"example.com", "", "example.com"},
      {"page", " mailto: ", "mailto: page"},  // trimmed again after the prefix
  };
  for (const Case& c : cases) EXPECT_EQ(vxAddLinkPrefix(c.text, c.prefix), c.link) << c.text;

  EXPECT_EQ(vxHyperLinkValidatedText("a.org", upAlways, "http://"), "http://a.org");
  EXPECT_EQ(vxHyperLinkValidatedText("a.org", upOnlyOnExecute, "http://"), "a.org");
  EXPECT_EQ(vxHyperLinkStartText(" a.org ", upOnlyOnExecute, "http://"), "http://a.org");
  EXPECT_EQ(vxHyperLinkStartText(" a.org ", upNever, "http://"), "a.org");
  EXPECT_EQ(vxHyperLinkStartText("  ", upAlways, "http://"), "");
}

TEST(HyperLinkEditRules, StartKeyClicksAndTheStoredPrefix) {
  EXPECT_EQ(vxHyperLinkDefaultStartKey, 16397);
  EXPECT_TRUE(vxHyperLinkIsStartKey(16397, vxHyperLinkDefaultStartKey));
  EXPECT_FALSE(vxHyperLinkIsStartKey(13, vxHyperLinkDefaultStartKey));
  EXPECT_FALSE(vxHyperLinkIsStartKey(0, 0));  // no key starts a link without a StartKey

  EXPECT_TRUE(vxHyperLinkStartsOnPress(false, true, true));
  EXPECT_FALSE(vxHyperLinkStartsOnPress(false, false, true));
  EXPECT_FALSE(vxHyperLinkStartsOnPress(true, true, true));
  EXPECT_TRUE(vxHyperLinkStartsOnRelease(true, false, true));
  EXPECT_FALSE(vxHyperLinkStartsOnRelease(true, true, true));  // the press selected text
  EXPECT_FALSE(vxHyperLinkStartsOnRelease(true, false, false));

  EXPECT_TRUE(vxHyperLinkAutoComplete(upOnlyOnExecute));
  EXPECT_FALSE(vxHyperLinkAutoComplete(upNever));
  EXPECT_EQ(vxHyperLinkUsePrefixOf(true), upAlways);
  EXPECT_EQ(vxHyperLinkUsePrefixOf(false), upNever);

  EXPECT_EQ(vxHyperLinkDefaultPrefix(), "http://");
  EXPECT_FALSE(vxHyperLinkIsPrefixStored("http://"));
  EXPECT_TRUE(vxHyperLinkIsPrefixStored(""));
  // A translated default is the default.
  svxSHyperLinkPrefix.Text = "hxxp://";
  EXPECT_FALSE(vxHyperLinkIsPrefixStored("hxxp://"));
  EXPECT_TRUE(vxHyperLinkIsPrefixStored("http://"));
  svxSHyperLinkPrefix.Text = svxSHyperLinkPrefix.Original;
}

}  // namespace
