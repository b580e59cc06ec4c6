// The blocked position list against a plain vector doing the same inserts
// and removals: blocks split when full and vanish when emptied, and reads by
// index, by iterator and by binary search all see the model's order; and
// copies that share blocks stay apart. The block sizes under it against
// plain sums. The record tab against the positions added to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tabledb/TomeDBFileFormat.h"
#include "tabledb/TomeDBFilePositions.h"

namespace {

// Blocks come and go at the end and anywhere else, empty ones among them,
// and sizes change: every start and every position's block are the plain
// sums' answers, also for a Find just after a change, when the block that
// the Find before it landed in may have moved or changed size. Blocks of
// one size in a row (as a load appends them: each empty, then filled) come
// and go too, and one among them changes.
class TomeDBFileBlockSizes : public testing::TestWithParam<bool> {};

TEST_P(TomeDBFileBlockSizes, StartsAndFindsAsPlainSums) {
  const bool even = GetParam();
  std::mt19937 random(3);
  TBlockSizes sizes;
  std::vector<size_t> model;
  const auto expectSame = [&](int step) {
    ASSERT_EQ(sizes.size(), model.size());
    size_t start = 0;
    for (size_t block = 0; block < model.size(); ++block) {
      ASSERT_EQ(sizes.Start(block), start) << "step " << step << " block " << block;
      ASSERT_EQ(sizes.SizeOf(block), model[block]);
      for (size_t p = start; p < start + model[block]; ++p) {
        size_t found = 0;
        ASSERT_EQ(sizes.Find(p, found), block) << "step " << step << " position " << p;
        ASSERT_EQ(found, start);
      }
      start += model[block];
    }
  };
  const auto total = [&] {
    size_t sum = 0;
    for (const size_t size : model) sum += size;
    return sum;
  };
  const auto expectFindsAnywhere = [&](int step) {
    if (total() == 0) return;
    const size_t position = random() % total();
    size_t block = 0, start = 0;
    while (start + model[block] <= position) start += model[block++];
    size_t found = 0;
    ASSERT_EQ(sizes.Find(position, found), block) << "step " << step << " position " << position;
    ASSERT_EQ(found, start);
  };
  for (int step = 0; step < 400; ++step) {
    expectFindsAnywhere(step);
    const size_t at = random() % (model.size() + 1);
    switch (random() % 5) {
      case 0:
      case 1:
        if (even && random() % 8 != 0) {
          sizes.Insert(model.size(), 0);
          sizes.Add(model.size(), 3);
        } else {
          sizes.Insert(model.size(), random() % 4);
        }
        model.push_back(sizes.SizeOf(model.size()));
        break;
      case 2:
        sizes.Insert(at, even && random() % 4 != 0 ? 3 : random() % 4);
        model.insert(model.begin() + std::ptrdiff_t(at), sizes.SizeOf(at));
        break;
      case 3:
        if (!model.empty()) {
          const size_t block = at % model.size();
          sizes.Add(block, 2);
          model[block] += 2;
        }
        break;
      default:
        if (!model.empty()) {
          const size_t block = random() % 2 ? model.size() - 1 : at % model.size();
          sizes.Erase(block);
          model.erase(model.begin() + std::ptrdiff_t(block));
        }
    }
    expectFindsAnywhere(step);
    expectSame(step);
  }
}

// Blocks made at once, of one size and the rest last: the same starts
// and finds as the plain sums, also after blocks change among them.
TEST(TomeDBFileBlockSizesAssigned, StartAndFindAsPlainSums) {
  const std::pair<size_t, size_t> cases[] = {{0, 3}, {2, 3}, {9, 3}, {10, 3}, {100, 48}, {1000, 4}};
  for (const auto& [count, size] : cases) {
    SCOPED_TRACE(testing::Message() << count << " in blocks of " << size);
    TBlockSizes sizes;
    sizes.Assign(count, size);
    std::vector<size_t> model(count / size, size);
    if (count % size != 0) model.push_back(count % size);
    const auto expectSame = [&] {
      ASSERT_EQ(sizes.size(), model.size());
      size_t start = 0;
      for (size_t block = 0; block < model.size(); ++block) {
        ASSERT_EQ(sizes.Start(block), start) << block;
        ASSERT_EQ(sizes.SizeOf(block), model[block]) << block;
        for (size_t p = start; p < start + model[block]; ++p) {
          size_t found = 0;
          ASSERT_EQ(sizes.Find(p, found), block) << p;
          ASSERT_EQ(found, start) << p;
        }
        start += model[block];
      }
    };
    expectSame();
    if (model.empty()) continue;
    sizes.Add(model.size() / 2, 1);
    ++model[model.size() / 2];
    expectSame();
    sizes.Insert(0, 5);
    model.insert(model.begin(), 5);
    sizes.Insert(model.size(), 2);
    model.push_back(2);
    expectSame();
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TomeDBFileBlockSizes, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Even" : "Mixed"; });

void ExpectSame(const TPositionList& list, const std::vector<TRecordPosition>& model) {
  ASSERT_EQ(list.size(), model.size());
  size_t i = 0;
  for (const TRecordPosition& p : list) {
    ASSERT_EQ(p.RecNo, model[i].RecNo) << "iterating, at " << i;
    ASSERT_EQ(p.DataPos, model[i].DataPos) << "iterating, at " << i;
    ASSERT_EQ(list[i].RecNo, model[i].RecNo) << "indexing, at " << i;
    ASSERT_EQ(list[i].DataPos, model[i].DataPos) << "indexing, at " << i;
    ++i;
  }
  EXPECT_EQ(i, model.size());
}

TEST(TomeDBFilePositions, FollowsAVectorThroughSplitsAndEmptiedBlocks) {
  std::mt19937 random(7);
  TPositionList list;
  std::vector<TRecordPosition> model;
  // Grows well past several blocks with inserts anywhere, then shrinks to
  // nothing with removals anywhere.
  for (int32_t n = 0; n < 9000; ++n) {
    const size_t at = random() % (model.size() + 1);
    list.insert(list.begin() + std::ptrdiff_t(at), {n * 10, n});
    model.insert(model.begin() + std::ptrdiff_t(at), {n * 10, n});
  }
  ExpectSame(list, model);
  EXPECT_THROW(list.at(model.size()), std::out_of_range);
  while (model.size() > 100) {
    const size_t at = random() % model.size();
    list.erase(list.begin() + std::ptrdiff_t(at));
    model.erase(model.begin() + std::ptrdiff_t(at));
  }
  ExpectSame(list, model);
  while (!model.empty()) {
    list.erase(list.begin());
    model.erase(model.begin());
  }
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.begin(), list.end());
  list.push_back({5, 1});
  EXPECT_EQ(list.back().RecNo, 1);
}

TEST(TomeDBFilePositions, SearchesAndCopiesRanges) {
  TPositionList list;
  for (int32_t n = 0; n < 5000; ++n) list.push_back({0, n * 2});
  list.insert(list.begin() + 2500, {0, 4999});  // keeps the order, splits a full block
  const auto byRecNo = [](const TRecordPosition& p, int32_t r) { return p.RecNo < r; };
  for (int32_t r : {-1, 0, 4998, 4999, 5000, 9998, 9999}) {
    const auto it = std::lower_bound(list.begin(), list.end(), r, byRecNo);
    const int32_t expected = r < 0 ? 0 : r <= 4998 ? (r + 1) / 2 : r == 4999 ? 2500 : r / 2 + 1 + (r % 2);
    EXPECT_EQ(it - list.begin(), expected) << r;
  }
  TPositionList range(list.begin() + 2499, list.begin() + 2502);
  ASSERT_EQ(range.size(), 3u);
  EXPECT_EQ(range[0].RecNo, 4998);
  EXPECT_EQ(range[1].RecNo, 4999);
  EXPECT_EQ(range[2].RecNo, 5000);
  auto back = list.end();
  --back;
  EXPECT_EQ(back->RecNo, 9998);
}

// Copies share their blocks until one of them changes: a change to either
// never shows in the other, whichever block it touches.
TEST(TomeDBFilePositions, CopiesStayApartWhenEitherChanges) {
  TPositionList original;
  std::vector<TRecordPosition> model;
  for (int32_t n = 0; n < 5000; ++n) {
    original.push_back({n * 10, n});
    model.push_back({n * 10, n});
  }
  TPositionList copy = original;
  copy.insert(copy.begin() + 10, {7, -1});  // splits the first, full block
  copy.erase(copy.begin() + 3000);
  copy.push_back({9, -2});  // the last block
  ExpectSame(original, model);

  std::vector<TRecordPosition> copyModel = model;
  copyModel.insert(copyModel.begin() + 10, {7, -1});
  copyModel.erase(copyModel.begin() + 3000);
  copyModel.push_back({9, -2});
  ExpectSame(copy, copyModel);

  TPositionList second = copy;
  second.erase(second.begin() + 10);
  original.erase(original.begin());
  model.erase(model.begin());
  ExpectSame(copy, copyModel);
  ExpectSame(original, model);
  copyModel.erase(copyModel.begin() + 10);
  ExpectSame(second, copyModel);
}

// A data set's order and the table's, appended to alike, share the blocks
// they filled: each still changes alone, and a block that differs in one
// position, or lies at another place, is never taken.
TEST(TomeDBFilePositions, ListsAppendedAlikeShareOnlyEqualBlocks) {
  TPositionList table, dataSet, other;
  std::vector<TRecordPosition> model, otherModel;
  for (int32_t n = 0; n < 3000; ++n) {
    const TRecordPosition p{n * 10, n};
    table.push_back(p);
    dataSet.insert(dataSet.end(), p);
    model.push_back(p);
    dataSet.ShareFullLastBlock(table);
    // One position differs in the other list's first block; from record
    // 1500 on, it lies one place later than the table's.
    const TRecordPosition q = n == 700 ? TRecordPosition{7, -7} : p;
    if (n == 1500) {
      other.push_back({1, -1});
      otherModel.push_back({1, -1});
    }
    other.push_back(q);
    otherModel.push_back(q);
    other.ShareFullLastBlock(table);
  }
  ExpectSame(dataSet, model);
  ExpectSame(other, otherModel);
  dataSet.erase(dataSet.begin() + 5);
  dataSet.insert(dataSet.begin() + 1200, {3, -3});
  table.erase(table.begin() + 600);
  std::vector<TRecordPosition> dataSetModel = model, tableModel = model;
  dataSetModel.erase(dataSetModel.begin() + 5);
  dataSetModel.insert(dataSetModel.begin() + 1200, {3, -3});
  tableModel.erase(tableModel.begin() + 600);
  ExpectSame(dataSet, dataSetModel);
  ExpectSame(table, tableModel);
  ExpectSame(other, otherModel);
}

// Runs appended at once fill blocks as single appends would, across block
// ends, onto a partly full last block shared with a copy (which keeps its
// own), and leave a list that inserts, removals and searches agree with.
TEST(TomeDBFilePositions, AppendedRunsFillBlocksAsSingleAppends) {
  TPositionList list;
  std::vector<TRecordPosition> model;
  TPositionList copy;
  std::vector<TRecordPosition> copyModel;
  int32_t next = 0;
  for (size_t length : {size_t(0), size_t(1), size_t(2047), size_t(3), size_t(5000), size_t(2048), size_t(1)}) {
    std::vector<TRecordPosition> run;
    for (size_t i = 0; i < length; ++i, ++next) run.push_back({next * 10, next});
    if (length == 3) {
      copy = list;
      copyModel = model;
    }
    list.append(run.data(), run.size());
    model.insert(model.end(), run.begin(), run.end());
    ExpectSame(list, model);
  }
  ExpectSame(copy, copyModel);
  for (size_t at : {size_t(0), size_t(2048), size_t(5000), model.size()}) {
    list.insert(list.begin() + std::ptrdiff_t(at), {1, -1});
    model.insert(model.begin() + std::ptrdiff_t(at), {1, -1});
  }
  list.erase(list.begin() + 4096);
  model.erase(model.begin() + 4096);
  ExpectSame(list, model);
  EXPECT_EQ(list.at(model.size() - 1).RecNo, model.back().RecNo);
  EXPECT_THROW(list.at(model.size()), std::out_of_range);
}

// A table's record order as a file lays it out: records 45 bytes apart,
// tab chunks between every 1024th record and the next, a record written
// elsewhere now and then. Its runs are kept as runs, and every change, at
// a run's end or in its middle, in a copy or in the list the copy came
// from, gives the positions a vector would hold.
TEST(TomeDBFilePositions, RunsOfTheRecordOrderGiveEveryPositionThroughChanges) {
  std::vector<TRecordPosition> model;
  int32_t dataPos = 1000;
  for (int32_t n = 0; n < 5000; ++n) {
    if (n % 1024 == 0) dataPos += 5124;
    model.push_back({n % 777 == 5 ? 7 * n : dataPos, n});
    dataPos += n % 1024 == 0 ? 45 + 2 * 8196 : 45;
  }
  TPositionList list;
  for (size_t from = 0; from < model.size(); from += 1024)
    list.append(model.data() + from, std::min<size_t>(1024, model.size() - from));
  ExpectSame(list, model);
  TPositionList copy = list;
  std::vector<TRecordPosition> copyModel = model;
  const auto change = [](TPositionList& l, std::vector<TRecordPosition>& m, bool insert, size_t at) {
    if (insert) {
      l.insert(l.begin() + std::ptrdiff_t(at), {3, -1});
      m.insert(m.begin() + std::ptrdiff_t(at), {3, -1});
    } else {
      l.erase(l.begin() + std::ptrdiff_t(at));
      m.erase(m.begin() + std::ptrdiff_t(at));
    }
  };
  change(list, model, true, 300);
  change(list, model, false, 1030);
  change(copy, copyModel, false, copyModel.size() - 1);
  change(copy, copyModel, true, 2600);
  const TRecordPosition goesOn{copyModel.back().DataPos + 45, copyModel.back().RecNo + 1};
  copy.push_back(goesOn);
  copyModel.push_back(goesOn);
  list.push_back({11, 9999});
  model.push_back({11, 9999});
  ExpectSame(list, model);
  ExpectSame(copy, copyModel);
  EXPECT_EQ((copy.begin() + 4000)->DataPos, copyModel[4000].DataPos);
}

// The record tab keeps a chunk's positions as a step until one breaks it:
// every record gives the position and mark it was added with, whichever
// record of its chunk breaks the step, and in chunks too short for one.
TEST(TomeDBFilePositions, TheRecordTabGivesEveryPositionAdded) {
  std::mt19937 random(5);
  const auto laidOut = [](int32_t n) { return 9000 + (n / 1024) * 30000 + (n % 1024 == 0 ? 0 : 20000 + n % 1024 * 45); };
  struct Case {
    const char* what;
    int32_t count;
    std::function<int32_t(int32_t)> position;
  };
  const Case cases[] = {
      {"as appends lay records out", 3000, laidOut},
      {"the third of a chunk breaks the step", 1500, [&](int32_t n) { return laidOut(n) + (n % 1024 == 3 ? 7 : 0); }},
      {"breaks in the middle and at the end", 2048,
       [&](int32_t n) { return n % 1024 == 500 || n % 1024 == 1023 ? 77 * n : laidOut(n); }},
      {"a step of nothing, then one back", 1030, [](int32_t n) { return n < 600 ? 5000 : 9000 - n; }},
      {"anywhere", 1200, [&](int32_t) { return int32_t(random() % 100000); }},
      {"one record", 1, laidOut},
      {"two records", 2, laidOut},
      {"three records", 3, laidOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int32_t> positions;
    std::vector<uint8_t> marks;
    for (int32_t n = 0; n < c.count; ++n) {
      positions.push_back(c.position(n));
      marks.push_back(n % 7 == 3);
    }
    // One by one, a chunk at a time as a table's tab is read, and in
    // pieces that do not start chunks.
    for (const size_t piece : {size_t(1), size_t(kTabChunkItems), size_t(700)}) {
      SCOPED_TRACE(piece);
      TRecordTab tab;
      tab.append(positions.data(), marks.data(), 0);  // an empty piece adds nothing
      for (size_t from = 0; from < positions.size(); from += piece) {
        const size_t n = std::min(piece, positions.size() - from);
        if (piece == 1)
          tab.push_back(positions[from], marks[from] != 0);
        else
          tab.append(positions.data() + from, marks.data() + from, n);
      }
      tab.SetDeleted(size_t(c.count - 1));
      ASSERT_EQ(tab.size(), positions.size());
      for (int32_t n = 0; n < c.count; ++n) {
        ASSERT_EQ(tab.DataPos(size_t(n)), positions[size_t(n)]) << n;
        ASSERT_EQ(tab.DataPosAt(size_t(n)), positions[size_t(n)]) << n;
        ASSERT_EQ(tab.Deleted(size_t(n)), n % 7 == 3 || n == c.count - 1) << n;
      }
      EXPECT_THROW(tab.DataPosAt(positions.size()), std::out_of_range);
      EXPECT_THROW(tab.DeletedAt(positions.size()), std::out_of_range);
    }
  }
}

// A chunk goes into the natural order as a run exactly when none of its
// records is deleted and its positions from the second on lie at equal
// distances; the run then gives every position of the chunk.
TEST(TomeDBFilePositions, TheRecordTabTellsWhichChunksAreUndeletedRuns) {
  const int32_t chunk = kTabChunkItems;
  struct Case {
    const char* what;
    int32_t count;
    std::function<int32_t(int32_t)> position;
    int32_t deleted;  // -1: none
    bool run;         // for the first chunk
  } cases[] = {
      {"as appends lay records out", chunk, [](int32_t n) { return n == 0 ? 100 : 9000 + 45 * n; }, -1, true},
      {"the first at the step too", 40, [](int32_t n) { return 100 + 45 * n; }, -1, true},
      {"one deleted at the chunk's end", chunk, [](int32_t n) { return 100 + 45 * n; }, chunk - 1, false},
      {"one deleted at its start", 70, [](int32_t n) { return 100 + 45 * n; }, 0, false},
      {"one deleted in the next word", 200, [](int32_t n) { return 100 + 45 * n; }, 64, false},
      {"the step broken", 300, [](int32_t n) { return n == 299 ? 7 : 100 + 45 * n; }, -1, false},
      {"two records", 2, [](int32_t n) { return 100 + 9 * n; }, -1, true},
      {"one record", 1, [](int32_t) { return 100; }, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRecordTab tab;
    for (int32_t n = 0; n < c.count; ++n) tab.push_back(c.position(n), false);
    // A second chunk's deleted marks must not leak into a whole first one's.
    if (c.count == chunk)
      for (int32_t n = 0; n < 10; ++n) tab.push_back(5000000 + n, n == 3);
    if (c.deleted >= 0) tab.SetDeleted(size_t(c.deleted));
    int32_t first = 0, second = 0;
    int64_t step = 0;
    ASSERT_EQ(tab.UndeletedRun(0, first, second, step), c.run);
    if (!c.run) continue;
    for (int32_t n = 0; n < c.count; ++n)
      ASSERT_EQ(n == 0 ? first : int32_t(second + (n - 1) * step), c.position(n)) << n;
  }
}

// A run appended without spelling it out holds what appending its
// positions holds, whatever the list ended with and wherever blocks end.
TEST(TomeDBFilePositions, RunsAppendedWholeHoldWhatTheirPositionsWould) {
  struct Case {
    const char* what;
    size_t before;  // positions appended first, in a run of step 45 from 0
    int32_t firstPos;
    int64_t step;
    size_t length;
  } cases[] = {
      {"into an empty list", 0, 1000, 45, 3000},
      {"going on with the last block's run", 100, 100 * 45, 45, 1500},
      {"another step after a run", 100, 100 * 45, 60, 700},
      {"after positions held one by one", 3, 9000, 45, 600},
      {"a short run", 520, 50000, 45, 5},
      {"a run filling the last block exactly", 12, 12 * 45, 45, 500},
      {"nothing", 10, 0, 45, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPositionList list;
    std::vector<TRecordPosition> model;
    for (size_t k = 0; k < c.before; ++k) model.push_back({int32_t(c.before == 3 ? 7 * (3 - k) : 45 * k), int32_t(k)});
    list.append(model.data(), model.size());
    const TPositionList copy = list;
    const TRecordPosition first{c.firstPos, int32_t(c.before)};
    list.AppendRun(first, c.step, c.length);
    for (size_t k = 0; k < c.length; ++k)
      model.push_back({int32_t(c.firstPos + int64_t(k) * c.step), int32_t(c.before + k)});
    ExpectSame(list, model);
    EXPECT_EQ(copy.size(), c.before);
    // It changes as any list does.
    if (model.size() > 600) {
      list.insert(list.begin() + 550, {1, -1});
      model.insert(model.begin() + 550, {1, -1});
      list.erase(list.begin() + 2);
      model.erase(model.begin() + 2);
      ExpectSame(list, model);
    }
  }
}

// A list's stamp says whether it changed: a copy shares it until either
// changes, and every kind of change draws a new one.
TEST(TomeDBFilePositions, TheStampChangesWithEveryChange) {
  TPositionList list;
  list.AppendRun({100, 0}, 45, 2000);
  const uint64_t start = list.Stamp();
  EXPECT_EQ(list.Stamp(), start);
  TPositionList copy = list;
  EXPECT_EQ(copy.Stamp(), start);
  const std::function<void(TPositionList&)> changes[] = {
      [](TPositionList& l) { l.push_back({5, 5000}); },
      [](TPositionList& l) { l.insert(l.begin() + 700, {5, -1}); },
      [](TPositionList& l) { l.erase(l.begin() + 3); },
      [](TPositionList& l) {
        const TRecordPosition p{5, 6000};
        l.append(&p, 1);
      },
      [](TPositionList& l) { l.AppendRun({7, 7000}, 45, 40); },
      [](TPositionList& l) { l.assign(l.begin() + 1, l.end()); },
      [](TPositionList& l) { l.clear(); },
      [](TPositionList& l) { TPositionList taken = std::move(l); },
  };
  for (const auto& change : changes) {
    TPositionList changed = copy;
    const uint64_t before = changed.Stamp();
    change(changed);
    EXPECT_NE(changed.Stamp(), before);
    EXPECT_EQ(copy.Stamp(), start);
  }
  TPositionList moved = std::move(copy);
  EXPECT_EQ(moved.Stamp(), start);
  EXPECT_NE(copy.Stamp(), start);  // a list moved from is empty, and usable
  EXPECT_TRUE(copy.empty());
}

}  // namespace
