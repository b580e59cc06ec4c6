// The portable rules of editor painting: the solid-brush cache's order,
// eviction and pinning, arrow geometry, button content insets and the
// text-flag mapping.
#include <gtest/gtest.h>

#include <set>

#include "editors/vxEditBrushCache.h"
#include "editors/vxEditLayout.h"

namespace {

// Brushes are numbered as made; the fixture knows which are alive.
struct TBrushLedger {
  TvxSolidBrushCache::THandle next = 1;
  std::set<TvxSolidBrushCache::THandle> alive;
  TvxSolidBrushCache::TBrushFunctions Functions() {
    return {[this](uint32_t) { alive.insert(next); return next++; },
            [this](TvxSolidBrushCache::THandle h) { ASSERT_EQ(alive.erase(h), 1u) << "deleted twice"; },
            [](int index) { return TvxSolidBrushCache::THandle(0x10000 + index); }};
  }
};

TEST(EditBrushCache, SystemColoursComeFromTheSystemAndNeverEnterTheCache) {
  TBrushLedger ledger;
  TvxSolidBrushCache cache(ledger.Functions());
  EXPECT_EQ(cache.GetBrush(0xFF00000F), 0x1000Fu);  // clBtnFace
  EXPECT_EQ(cache.GetBrush(0xFF00001E), 0x1001Eu);
  EXPECT_EQ(cache.Count(), 0);
  // One past the last system index is a plain colour.
  const auto brush = cache.GetBrush(0xFF00001F);
  EXPECT_TRUE(ledger.alive.count(brush));
  EXPECT_EQ(cache.GetBrush(0xFF00001F), brush);
  EXPECT_EQ(cache.Count(), 1);
}

TEST(EditBrushCache, ColoursFarApartStayOrdered) {
  // The sign of a 32-bit difference would put 0x80000001 below 0x00000001.
  TBrushLedger ledger;
  TvxSolidBrushCache cache(ledger.Functions());
  const uint32_t colors[] = {0x00000001, 0x80000001, 0x7FFFFFFF, 0x00FFFFFF, 0x90000000};
  std::vector<TvxSolidBrushCache::THandle> brushes;
  for (uint32_t c : colors) brushes.push_back(cache.GetBrush(c));
  for (size_t i = 0; i < std::size(colors); ++i) {
    EXPECT_TRUE(cache.Contains(colors[i]));
    EXPECT_EQ(cache.GetBrush(colors[i]), brushes[i]) << std::hex << colors[i];
  }
  EXPECT_EQ(cache.Count(), 5);
}

TEST(EditBrushCache, FullCacheEvictsTheLeastUsedUnpinnedEntry) {
  TBrushLedger ledger;
  TvxSolidBrushCache cache(ledger.Functions(), 3);
  cache.GetBrush(10);
  cache.GetBrush(20);
  cache.GetBrush(20);  // used twice
  cache.GetBrush(30);
  cache.GetBrush(30);
  cache.GetBrush(40);  // outside a paint only the latest request is pinned: 10 goes
  EXPECT_FALSE(cache.Contains(10));
  EXPECT_TRUE(cache.Contains(20) && cache.Contains(30) && cache.Contains(40));
  cache.GetBrush(50);  // 40 (count 0) is no longer pinned and goes first
  EXPECT_FALSE(cache.Contains(40));
  EXPECT_EQ(cache.Count(), 3);
  EXPECT_EQ(ledger.alive.size(), 3u);
}

TEST(EditBrushCache, BrushesOfTheCurrentPaintAreNeverEvicted) {
  TBrushLedger ledger;
  TvxSolidBrushCache cache(ledger.Functions(), 2);
  cache.GetBrush(1);
  cache.GetBrush(1);
  {
    TvxBrushCachePaintScope paint(cache);
    const auto a = cache.GetBrush(100);  // evicts nothing yet (one free slot)
    const auto b = cache.GetBrush(200);  // full: 1 is the only unpinned entry
    const auto c = cache.GetBrush(300);  // every entry pinned: the cache grows
    EXPECT_TRUE(ledger.alive.count(a) && ledger.alive.count(b) && ledger.alive.count(c));
    EXPECT_FALSE(cache.Contains(1));
    EXPECT_EQ(cache.Count(), 3);
  }
  cache.GetBrush(400);  // after the paint, the least used entries go again
  EXPECT_EQ(cache.Count(), 3);
  EXPECT_FALSE(cache.Contains(100));
  cache.FlushAll();
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_TRUE(ledger.alive.empty());
  EXPECT_NE(cache.GetBrush(200), 0u);  // a flushed colour gets a new brush
  EXPECT_EQ(ledger.alive.size(), 1u);
}

TEST(EditPaintLayout, ArrowDimensions) {
  EXPECT_EQ(vxCalcArrowDimensions({16, 10}, adDown), (TSize{5, 3}));
  EXPECT_EQ(vxCalcArrowDimensions({16, 10}, adLeft), (TSize{3, 5}));
  EXPECT_EQ(vxCalcArrowDimensions({17, 15}, adUp), (TSize{7, 4}));
  EXPECT_EQ(vxCalcArrowDimensions({3, 3}, adRight), (TSize{1, 1}));
}

TEST(EditPaintLayout, ArrowStrips) {
  const struct {
    TvxArrowDirection direction;
    bool doubled, shifted;
    std::vector<TRect> strips;
  } cases[] = {
      // A 3-strip arrow in (0,0,10,10): 5 wide, 3 high at (2,3).
      {adUp, false, false, {{4, 3, 5, 4}, {3, 4, 6, 5}, {2, 5, 7, 6}}},
      {adDown, false, true, {{3, 4, 8, 5}, {4, 5, 7, 6}, {5, 6, 6, 7}}},
      {adLeft, false, false, {{3, 4, 4, 5}, {4, 3, 5, 6}, {5, 2, 6, 7}}},
      {adRight, true, false, {{2, 2, 3, 7}, {3, 3, 4, 6}, {4, 4, 5, 5}, {5, 2, 6, 7}, {6, 3, 7, 6}, {7, 4, 8, 5}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vxSolidArrowStrips(3, {0, 0, 10, 10}, c.direction, c.doubled, c.shifted), c.strips)
        << int(c.direction);
}

TEST(EditPaintLayout, ButtonContentInsetByStyle) {
  const int expected[] = {0, 4, 2, 2, 2, 2, 2};
  for (int style = btsDefault; style <= btsOffice11; ++style)
    EXPECT_EQ(vxButtonStyleContentVerticalInset(TvxEditButtonStyle(style)), expected[style]) << style;
}

TEST(EditPaintLayout, TextFlagsMapBothWays) {
  using L = TvxEditLayoutFlags;
  const struct {
    L layout;
    TvxTextFlags canvas;
  } pairs[] = {{L::HCenter, 0x4}, {L::Right, 0x2}, {L::VCenter, 0x20}, {L::Bottom, 0x10},
               {L::SingleLine, 0x40}, {L::WordBreak, 0x400}, {L::None, 0}};
  for (const auto& p : pairs) {
    EXPECT_EQ(vxLayoutFlagsToCanvasTextFlags(p.layout), p.canvas);
    EXPECT_EQ(vxCanvasTextFlagsToLayoutFlags(p.canvas), p.layout);
  }
  // The canvas's left and top bits, and bits with no partner, are dropped.
  EXPECT_EQ(vxCanvasTextFlagsToLayoutFlags(vxtfAlignLeft | vxtfAlignTop | vxtfEndEllipsis), L::None);
  EXPECT_EQ(vxLayoutFlagsToCanvasTextFlags(L::HCenter | L::Bottom | L::SingleLine), 0x4 | 0x10 | 0x40);
}

}  // namespace
