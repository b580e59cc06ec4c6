// The solid-brush cache: painting code asks for a brush by colour and never
// creates or deletes one itself. System colours (0xFF000000 to 0xFF00001E)
// come from the system's own brushes; any other colour from a sorted table
// of at most Capacity brushes that drops the least-used one when full.
//
// A brush handed out is pinned until the paint that asked for it ends
// (the outermost BeginPaint/EndPaint pair; outside any paint, until the
// next request): eviction passes over pinned entries, and when every entry
// is pinned the table grows past its capacity instead of deleting a brush
// still in use.
//
// The cache knows nothing of GDI: a brush is an opaque handle made and
// deleted by the functions it is given (vxEditPaint.cpp gives GDI's).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TvxSolidBrushCache {
 public:
  using THandle = uintptr_t;
  struct TBrushFunctions {
    std::function<THandle(uint32_t color)> Create;
    std::function<void(THandle brush)> Destroy;
    // The system's brush of a system colour index (0-30); empty: none.
    std::function<THandle(int index)> SystemBrush;
  };
  static constexpr int DefaultCapacity = 128;
  static constexpr uint32_t FirstSystemColor = 0xFF000000u;
  static constexpr uint32_t LastSystemColor = 0xFF00001Eu;

  explicit TvxSolidBrushCache(TBrushFunctions functions, int capacity = DefaultCapacity);
  // A cache of the given capacity (depth).
  static std::unique_ptr<TvxSolidBrushCache> CreateWithDepth(TBrushFunctions functions, int depth) {
    return std::make_unique<TvxSolidBrushCache>(std::move(functions), depth);
  }
  virtual ~TvxSolidBrushCache();
  TvxSolidBrushCache(const TvxSolidBrushCache&) = delete;
  TvxSolidBrushCache& operator=(const TvxSolidBrushCache&) = delete;

  THandle GetBrush(uint32_t color);
  // Deletes every cached brush.
  void FlushAll();
  // The system palette changed: every cached brush goes.
  virtual void HandleSystemPaletteChanged() { FlushAll(); }
  void BeginPaint() {
    if (paintDepth_++ == 0) ReleasePins();
  }
  void EndPaint();

  int Count() const { return int(entries_.size()); }
  int Capacity() const { return capacity_; }
  bool Contains(uint32_t color) const;

 private:
  struct TEntry {
    uint32_t Color;
    THandle Brush;
    uint32_t UseCount;
    uint32_t PinStamp;
  };
  // The first entry not below color.
  size_t LowerBound(uint32_t color) const;
  // The unpinned entry with the lowest use count (the first of equals),
  // or -1 when every entry is pinned.
  int FindVictim() const;
  void ReleasePins() { ++stamp_; }

  TBrushFunctions functions_;
  int capacity_;
  std::vector<TEntry> entries_;
  uint32_t stamp_ = 1;
  int paintDepth_ = 0;
};

// Opens a paint of the cache for the life of the scope.
class TvxBrushCachePaintScope {
 public:
  explicit TvxBrushCachePaintScope(TvxSolidBrushCache& cache) : cache_(cache) { cache_.BeginPaint(); }
  ~TvxBrushCachePaintScope() { cache_.EndPaint(); }
  TvxBrushCachePaintScope(const TvxBrushCachePaintScope&) = delete;
  TvxBrushCachePaintScope& operator=(const TvxBrushCachePaintScope&) = delete;

 private:
  TvxSolidBrushCache& cache_;
};
