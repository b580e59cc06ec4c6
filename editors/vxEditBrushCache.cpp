/*
 * Keeps one solid brush per colour in a vector sorted by colour, searched by binary search and
 * filled through the Create and Destroy functions it was given. GetBrush is the only way in:
 * system colours go straight to SystemBrush, and any other colour returns a cached brush or makes
 * one, stamping the entry with the current pin stamp. ReleasePins only increments stamp_, so every
 * earlier pin lapses at once without touching the entries. BeginPaint and EndPaint release pins
 * only at the outermost level.
 */
#include "editors/vxEditBrushCache.h"

#include <algorithm>

TvxSolidBrushCache::TvxSolidBrushCache(TBrushFunctions functions, int capacity)
    : functions_(std::move(functions)), capacity_(std::max(capacity, 1)) {
  entries_.reserve(size_t(capacity_));
}

TvxSolidBrushCache::~TvxSolidBrushCache() { FlushAll(); }

void TvxSolidBrushCache::FlushAll() {
  for (const TEntry& entry : entries_) functions_.Destroy(entry.Brush);
  entries_.clear();
}

void TvxSolidBrushCache::EndPaint() {
  if (paintDepth_ > 0 && --paintDepth_ == 0) ReleasePins();
}

size_t TvxSolidBrushCache::LowerBound(uint32_t color) const {
  // Ordered by the colour as an unsigned number: a plain three-way compare,
  // where the sign of a 32-bit difference would misorder colours far apart.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), color,
                             [](const TEntry& entry, uint32_t c) { return entry.Color < c; });
  return size_t(it - entries_.begin());
}

bool TvxSolidBrushCache::Contains(uint32_t color) const {
  const size_t p = LowerBound(color);
  return p < entries_.size() && entries_[p].Color == color;
}

int TvxSolidBrushCache::FindVictim() const {
  int victim = -1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    // An entry carrying the current stamp was handed out in this paint, so it is passed over.
    if (entries_[i].PinStamp == stamp_) continue;
    if (victim < 0 || entries_[i].UseCount < entries_[size_t(victim)].UseCount) victim = int(i);
    // A use count of 0 cannot be beaten, so the scan stops at the first one.
    if (entries_[i].UseCount == 0) break;
  }
  return victim;
}

TvxSolidBrushCache::THandle TvxSolidBrushCache::GetBrush(uint32_t color) {
  if (functions_.SystemBrush && color >= FirstSystemColor && color <= LastSystemColor)
    return functions_.SystemBrush(int(color & 0x00FFFFFF));
  // Outside a paint, each request lapses the pins of earlier requests, so only the brush just
  // returned stays pinned.
  if (paintDepth_ == 0) ReleasePins();
  size_t p = LowerBound(color);
  if (p < entries_.size() && entries_[p].Color == color) {
    entries_[p].UseCount++;
    entries_[p].PinStamp = stamp_;
    return entries_[p].Brush;
  }
  if (int(entries_.size()) >= capacity_) {
    const int victim = FindVictim();
    if (victim >= 0) {
      functions_.Destroy(entries_[size_t(victim)].Brush);
      entries_.erase(entries_.begin() + victim);
      // The erase shifts the insert point left when the victim lay before it: with victim 2 and p
      // 5, the new entry goes to 4.
      if (size_t(victim) < p) --p;
    }
  }
  const THandle brush = functions_.Create(color);
  // A new entry starts at use count 0, so a brush made once and never asked for again is the first
  // victim.
  entries_.insert(entries_.begin() + std::ptrdiff_t(p), TEntry{color, brush, 0, stamp_});
  return brush;
}
