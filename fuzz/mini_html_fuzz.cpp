// The mini-HTML's tokenizer and layout on arbitrary text. The first byte
// picks word wrap, measuring alone and the width. Besides crashes, the
// target traps when
// - the layout asks for more measurements than a fixed multiple of the
//   text's length: work beyond linear;
// - its lines do not follow one another from the rectangle's top, or do not
//   add up to the layout's height and width;
// - something a line draws lies outside the place the line's record gives
//   it (runs, their shadows and zig-zags, images, bullets, rules), each
//   kind where the layout puts it by design;
// - measuring alone gives other lines than drawing, or a second layout of
//   the same text other geometry;
// - the layout differs from a model of the markup's rules worked out here
//   (MiniHtmlModel.h): its size, lines, plain text, anchor at the hit
//   point, and every operation drawn with its text, font, colours and place.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fuzz/MiniHtmlModel.h"
#include "smooth/LuxMiniHtml.h"

namespace {

class TCountingMeasurer : public TMiniHtmlMeasurer {
 public:
  THtmlSize MeasureRun(std::string_view text, const TMiniHtmlFont& font) override {
    ++calls;
    return Extent(text, font);
  }
  bool ImageSize(const TMiniHtmlImage& image, THtmlSize& size) override {
    ++calls;
    return Picture(image, size);
  }
  static THtmlSize Extent(std::string_view text, const TMiniHtmlFont& font) {
    return {int(text.size()) * (font.Size / 2 + 1), font.Size + 4};
  }
  static bool Picture(const TMiniHtmlImage& image, THtmlSize& size) {
    if (image.Kind == TMiniHtmlImage::Picture && image.Source.size() > 3) return false;
    size = {int(image.Source.size()) * 20 + image.Index % 64, 16};
    return true;
  }
  size_t calls = 0;
};

constexpr int kShadowOffset = 3;
constexpr TColor kShadowColor = 0x5A5A5A;
constexpr int kBulletWidth = 12;

void Require(bool holds, const char* what = nullptr) {
  if (holds) return;
  if (what) std::fprintf(stderr, "%s\n", what);
  __builtin_trap();
}

// The model measures as the layout's measurer does.
class TModelMeasurer : public mini_html_model::Measurer {
 public:
  THtmlSize Run(std::string_view text, const TMiniHtmlFont& font) override {
    return TCountingMeasurer::Extent(text, font);
  }
  bool Image(const TMiniHtmlImage& image, THtmlSize& size) override { return TCountingMeasurer::Picture(image, size); }
};

// A shadow: the run that follows it, moved by the shadow offset.
bool IsShadowOf(const TMiniHtmlOp& shadow, const TMiniHtmlOp& run) {
  return shadow.Kind == okText && run.Kind == okText && shadow.Font.Color == kShadowColor &&
         shadow.Text == run.Text && shadow.X == run.X + kShadowOffset && shadow.Y == run.Y + kShadowOffset;
}

bool IsBulletGlyph(const TMiniHtmlOp& op) {
  return op.Font.Name == "Symbol" && (op.Text == "\xB7" || op.Text == "o");
}

bool MayCarryUnderscore(const TMiniHtmlOp& op) {
  return (op.Font.Style & kHtmlUnderline) && !op.Text.empty() && op.Text.back() == '_';
}

// The run's own extent: an underlined run may carry a "_" that reaches
// past it, so that the underline crosses the blank after it. Whether its
// last "_" is such a one or its own, the operation does not tell: the
// extent without it bounds the run either way.
THtmlSize RunExtent(const TMiniHtmlOp& op) {
  std::string_view text = op.Text;
  if (MayCarryUnderscore(op)) text.remove_suffix(1);
  return TCountingMeasurer::Extent(text, op.Font);
}

// A zig-zag spans its run rounded up to whole 2-pixel segments.
bool SpansRun(const TMiniHtmlOp& zigzag, const TMiniHtmlOp& run) {
  auto rounded = [](int width) { return (width + 1) / 2 * 2; };
  return zigzag.Width == rounded(RunExtent(run).Width) ||
         (MayCarryUnderscore(run) && zigzag.Width == rounded(TCountingMeasurer::Extent(run.Text, run.Font).Width));
}

// A run lies within the line's width and at the line's top, moved by half
// the sub- or superscript extra.
void CheckRun(const TMiniHtmlOp& op, const TMiniHtmlLine& line) {
  const THtmlSize size = RunExtent(op);
  Require(op.X >= line.Rect.Left && op.X + size.Width <= line.Rect.Right);
  const int rise = line.SupExtra / 2, drop = line.SubExtra / 2, top = line.Rect.Top;
  Require(op.Y == top || op.Y == top - rise || op.Y == top + drop || op.Y == top - rise + drop);
  Require(op.Y + size.Height <= top + drop + line.Tallest);
}

// Everything line `n` draws, in the place its record gives it.
void CheckLineOps(const TMiniHtmlLayout& layout, size_t n, const TMiniHtmlParams& params) {
  const TMiniHtmlLine& line = layout.Lines[n];
  const size_t end = n + 1 < layout.Lines.size() ? layout.Lines[n + 1].FirstOp : layout.Ops.size();
  const int left = line.Rect.Left, right = line.Rect.Right, top = line.Rect.Top;
  const TMiniHtmlOp* run = nullptr;  // the last run, which a zig-zag underlines
  for (size_t i = line.FirstOp; i < end; ++i) {
    const TMiniHtmlOp& op = layout.Ops[i];
    switch (op.Kind) {
      case okText:
        if (IsBulletGlyph(op)) {
          Require(op.X >= left && op.X + kBulletWidth <= right && op.Y == top);
        } else if (i + 1 < end && IsShadowOf(op, layout.Ops[i + 1])) {
          continue;  // checked with its run
        } else {
          CheckRun(op, line);
          run = &op;
        }
        break;
      case okZigZag: {
        Require(run != nullptr && run == &op - 1);
        Require(op.X == run->X && SpansRun(op, *run) && op.Width > 0);
        Require(op.Y == top + line.Height - 4 && op.Height == 2);
        break;
      }
      case okImage:
        // An image at the line's top, a bullet's picture 2 pixels below it.
        Require(op.Image >= 0 && size_t(op.Image) < layout.Images.size());
        Require(op.Width >= 0 && op.Height >= 0 && op.X >= left);
        if (op.Y == top) Require(op.X + op.Width <= right && op.Height <= line.Tallest);
        else Require(op.Y == top + 2 && op.X + std::max(op.Width, kBulletWidth) <= right);
        break;
      case okSquare:
      case okCircle:
        Require(op.X >= left && op.X + kBulletWidth <= right && op.Y == top + 2 && op.Width == 8 && op.Height == 8);
        break;
      case okLine:
        // A rule across the layout rectangle, 1 pixel below the line height.
        Require(op.X == params.Rect.Left && op.Width == params.Rect.Right - params.Rect.Left && op.Height == 0);
        Require(op.Y == top + line.Height + 1);
        break;
    }
  }
}

// The lines follow one another from the rectangle's top and make up the
// layout's size; what each draws lies where its record says.
void CheckGeometry(const TMiniHtmlLayout& layout, const TMiniHtmlParams& params, int ghHeight) {
  int y = params.Rect.Top, widest = 0;
  size_t op = 0;
  for (const TMiniHtmlLine& line : layout.Lines) {
    Require(line.Rect.Top == y && line.Height >= 0 && line.SubExtra >= 0 && line.SupExtra >= 0);
    Require(line.Rect.Bottom - line.Rect.Top == line.Height + line.SubExtra + line.SupExtra);
    Require(line.Rect.Left >= params.Rect.Left + 1 && line.Rect.Right >= line.Rect.Left);
    Require(line.FirstOp >= op && line.FirstOp <= layout.Ops.size());
    y = line.Rect.Bottom;
    widest = std::max(widest, line.Rect.Right - line.Rect.Left);
    op = line.FirstOp;
  }
  const int total = y - params.Rect.Top;
  Require(layout.Height == (total > 0 ? total : ghHeight) + 2 && layout.Width == widest);
  Require(layout.Lines.empty() ? layout.Ops.empty() : layout.Lines[0].FirstOp == 0);
  for (size_t n = 0; n < layout.Lines.size(); ++n) CheckLineOps(layout, n, params);
}

bool SameOp(const TMiniHtmlOp& a, const TMiniHtmlOp& b) {
  return a.Kind == b.Kind && a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height &&
         a.Text == b.Text && a.Font == b.Font && a.Background == b.Background && a.Color == b.Color &&
         a.Image == b.Image;
}

// The model's operation; its zig-zag spans the run, which the layout may
// round up to whole 2-pixel segments.
bool SameAsModel(const TMiniHtmlOp& op, const TMiniHtmlOp& model) {
  if (op.Kind == okZigZag && model.Kind == okZigZag && op.Width == (model.Width + 1) / 2 * 2) {
    TMiniHtmlOp rounded = model;
    rounded.Width = op.Width;
    return SameOp(op, rounded);
  }
  return SameOp(op, model);
}

void CompareWithModel(std::string_view text, const TMiniHtmlParams& params, const TMiniHtmlLayout& layout) {
  TModelMeasurer measurer;
  try {
    const mini_html_model::Layout model(text, params, measurer);
    Require(layout.Width == model.width && layout.Height == model.height, "the layout's size differs from the model's");
    Require(layout.PlainText == model.plain, "the plain text differs from the model's");
    Require(layout.Lines.size() == model.lines.size(), "the layout has other lines than the model");
    for (size_t n = 0; n < layout.Lines.size(); ++n) {
      TMiniHtmlLine line = layout.Lines[n];
      line.Tallest = 0;
      Require(line == model.lines[n], "a line's place differs from the model's");
    }
    Require(layout.Ops.size() == model.ops.size(), "the layout draws other operations than the model");
    for (size_t n = 0; n < layout.Ops.size(); ++n) {
      if (SameAsModel(layout.Ops[n], model.ops[n])) continue;
      for (const TMiniHtmlOp* op : {&layout.Ops[n], &model.ops[n]})
        std::fprintf(stderr, "%s: kind %d at %d,%d size %d,%d text \"%s\" font %s %d %06X %d background %X colour %X\n",
                     op == &layout.Ops[n] ? "layout" : "model", op->Kind, op->X, op->Y, op->Width, op->Height,
                     op->Text.c_str(), op->Font.Name.c_str(), op->Font.Size, unsigned(op->Font.Color), op->Font.Style,
                     unsigned(op->Background), unsigned(op->Color));
      Require(false, "an operation differs from the model's");
    }
    Require(layout.Images == model.images, "the images differ from the model's");
    Require(layout.OnAnchor == model.onAnchor && layout.Anchor == model.anchor,
            "the anchor at the hit point differs from the model's");
  } catch (const mini_html_model::Unknown&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  TMiniHtmlParams params;
  params.Font = {"Tahoma", 8, 0, 0};
  params.LineSpacing = 2;
  params.ShadowColor = kShadowColor;
  params.ShadowOffset = kShadowOffset;
  params.WordWrap = flags & 1;
  params.MeasureOnly = flags & 2;
  params.Rect = {0, 0, (flags >> 2) * 16, 100000};
  params.HitX = 20;
  params.HitY = 5;
  TCountingMeasurer measurer;
  const TMiniHtmlLayout layout = LayoutMiniHtml(text, params, measurer);
  // Per token at most a measure and a draw, per line two "gh" heights, and
  // a bullet or an image asks once more.
  Require(measurer.calls <= 8 * (text.size() + 2));
  Require(layout.Height >= 2 && layout.Ops.size() <= 8 * (text.size() + 2));
  CheckGeometry(layout, params, TCountingMeasurer::Extent("gh", params.Font).Height);
  CompareWithModel(text, params, layout);

  TCountingMeasurer again;
  const TMiniHtmlLayout second = LayoutMiniHtml(text, params, again);
  Require(second.Width == layout.Width && second.Height == layout.Height && second.Lines == layout.Lines);
  Require(std::equal(second.Ops.begin(), second.Ops.end(), layout.Ops.begin(), layout.Ops.end(), SameOp));

  // Drawing stops at the rectangle's bottom; up to there it places the lines
  // that measuring alone finds.
  TMiniHtmlParams other = params;
  other.MeasureOnly = !params.MeasureOnly;
  TCountingMeasurer third;
  const TMiniHtmlLayout flipped = LayoutMiniHtml(text, other, third);
  CompareWithModel(text, other, flipped);
  const TMiniHtmlLayout& measured = params.MeasureOnly ? layout : flipped;
  const TMiniHtmlLayout& drawn = params.MeasureOnly ? flipped : layout;
  Require(drawn.Lines.size() <= measured.Lines.size());
  for (size_t n = 0; n < drawn.Lines.size(); ++n) {
    const TMiniHtmlLine& a = drawn.Lines[n];
    const TMiniHtmlLine& b = measured.Lines[n];
    Require(a.Rect == b.Rect && a.Height == b.Height && a.SubExtra == b.SubExtra && a.SupExtra == b.SupExtra &&
            a.Tallest == b.Tallest);
  }
  return 0;
}
