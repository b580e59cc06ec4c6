// Parses arbitrary bytes as a filter expression and evaluates it against a
// record holding a field of every kind the language knows (one of two, with
// other values). Parsing may refuse the text and evaluation may raise a
// floating-point or conversion error; anything else (a crash, a sanitizer
// report, another exception) is a fault. The filter's direct checks must
// give what walking the tree gives, answer or error class alike, and both
// must agree with a model of the language written from its rules
// (FilterModel.h): the same texts refused, the same records passed and the
// same floating-point faults, wherever the rules fix the outcome. Short
// inputs are also split into a value and a pattern, and LIKE must agree
// with its step-by-step reference.
//
// The first byte chooses the filter options (bits 0 and 1) and the record
// (bit 2); the rest is the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/FilterModel.h"
#include "tabledb/TomeDB.h"
#include "tools/fixtures/FilterRecord.h"

namespace {

namespace fm = filter_model;

// The record's fields and values, as the model reads them; the record buffer
// is filled from the same table.
struct FieldSpec {
  const char* name;
  uint8_t type;
  int size;
};
const FieldSpec kFields[] = {
    {"Name", fm::tString, 20}, {"Code", fm::tFixedChar, 4}, {"Age", fm::tInteger, 0},
    {"Qty", fm::tSmallint, 0}, {"W", fm::tWord, 0},         {"Id", fm::tAutoInc, 0},
    {"Big", fm::tLargeint, 0}, {"Amount", fm::tFloat, 0},   {"Price", fm::tCurrency, 0},
    {"Vip", fm::tBoolean, 0},  {"Since", fm::tDate, 0},     {"At", fm::tTime, 0},
    {"Created", fm::tDateTime, 0}, {"Notes", fm::tMemo, 0}, {"Raw", fm::tBytes, 4},
};
struct RecordValues {
  const char *name, *code, *notes;
  int32_t age;
  int16_t qty;
  uint16_t w;
  int32_t id;
  int64_t big;
  double amount, price;
  uint16_t vip;  // the stored 16-bit value
  int sinceY, sinceM, sinceD;
  int32_t at;    // milliseconds since midnight
  int createdY, createdM, createdD, createdMSecs;
};
const RecordValues kRecords[] = {
    {"Smith", "AB", "call back: urgent", 30, -2, 65535, 7, INT64_MIN, 12.5, -0.0, 0x0100, 2024, 1, 15,
     86399999, 1, 1, 1, 0},
    {" sm*It_h ", "a%c", "", INT32_MAX, 32767, 0, -1, int64_t(1) << 40, -3.75, 1e15, 0x0001, 1, 1, 1, 0,
     2023, 6, 30, 86399999},
};
const double kNow = double(fm::DaysFromCivil(2026, 5, 1)) * fm::kMSecsPerDay + 9.5 * 3600000;

struct Subject {
  TTestRecord record;
  std::vector<fm::Field> model;
};

Subject& Record(int which) {
  static Subject* subjects = [] {
    SetClock([] { return EncodeDateTime(2026, 5, 1, 9, 30, 0, 0); });
    auto* all = new Subject[2];
    for (int k = 0; k < 2; ++k) {
      TTestRecord& r = all[k].record;
      const RecordValues& v = kRecords[k];
      for (const FieldSpec& f : kFields) r.AddField(f.name, f.type, f.size);
      r.SetText("Name", v.name);
      r.SetText("Code", v.code);
      r.Set<int32_t>("Age", v.age);
      r.Set<int16_t>("Qty", v.qty);
      r.Set<uint16_t>("W", v.w);
      r.Set<int32_t>("Id", v.id);
      r.Set<int64_t>("Big", v.big);
      r.Set<double>("Amount", v.amount);
      r.Set<double>("Price", v.price);
      r.Set<uint16_t>("Vip", v.vip);
      r.Set<int32_t>("Since", int32_t(fm::DaysFromCivil(v.sinceY, v.sinceM, v.sinceD)));
      r.Set<int32_t>("At", v.at);
      const double created =
          double(fm::DaysFromCivil(v.createdY, v.createdM, v.createdD)) * fm::kMSecsPerDay + v.createdMSecs;
      r.Set<double>("Created", created);
      r.SetText("Notes", v.notes);
      auto add = [&](const char* name, uint8_t type, auto set) {
        fm::Value value;
        value.type = type;
        set(value);
        all[k].model.push_back({name, value});
      };
      add("Name", fm::tString, [&](fm::Value& x) { x.text = v.name; });
      add("Code", fm::tFixedChar, [&](fm::Value& x) { x.text = v.code; });
      add("Age", fm::tInteger, [&](fm::Value& x) { x.whole = v.age; });
      add("Qty", fm::tSmallint, [&](fm::Value& x) { x.whole = v.qty; });
      add("W", fm::tWord, [&](fm::Value& x) { x.whole = v.w; });
      add("Id", fm::tAutoInc, [&](fm::Value& x) { x.whole = v.id; });
      add("Big", fm::tLargeint, [&](fm::Value& x) { x.whole = v.big; });
      add("Amount", fm::tFloat, [&](fm::Value& x) { x.real = v.amount; });
      add("Price", fm::tCurrency, [&](fm::Value& x) { x.real = v.price; });
      // The rules read a boolean field's first byte; the engine takes the
      // whole 16-bit value (true need not sit in the low byte), so a value
      // whose low byte alone is 0 is left open.
      add("Vip", fm::tBoolean, [&](fm::Value& x) {
        x.whole = v.vip & 0xFF;
        x.open = x.whole == 0 && v.vip != 0;
      });
      add("Since", fm::tDate, [&](fm::Value& x) { x.whole = fm::DaysFromCivil(v.sinceY, v.sinceM, v.sinceD); });
      add("At", fm::tTime, [&](fm::Value& x) { x.whole = v.at; });
      add("Created", fm::tDateTime, [&](fm::Value& x) { x.real = created; });
      add("Notes", fm::tMemo, [&](fm::Value& x) { x.text = v.notes; });
      add("Raw", fm::tBytes, [&](fm::Value& x) { x.text = std::string(4, '\0'); });
    }
    return all;
  }();
  return subjects[which];
}

void CheckLike(const uint8_t* data, size_t size) {
  if (size > 24) return;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view value = text.substr(0, size / 2), pattern = text.substr(size / 2);
  for (bool fold : {false, true})
    if (MatchLikePattern(value, pattern, !fold) != ReferenceLike(value, pattern, fold)) std::abort();
}

// What an evaluation gave: 0 or 1, or the class of the error it raised.
enum { kFalse, kTrue, kMathError, kConvertError, kDatabaseError };
template <class F>
int Outcome(F evaluate) {
  try {
    return evaluate() ? kTrue : kFalse;
  } catch (const EMathError&) {
    return kMathError;
  } catch (const EConvertError&) {
    return kConvertError;
  } catch (const EDatabaseError&) {
    return kDatabaseError;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  CheckLike(data + 1, size - 1);
  const TFilterOptions options = data[0] & (foCaseInsensitive | foNoPartialCompare);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  Subject& subject = Record((data[0] >> 2) & 1);

  // The model's reading first: refused, open, or a tree.
  fm::NodeP modelRoot;
  bool modelRefused = false, modelKnows = true;
  try {
    modelRoot = fm::Parser(subject.model, kNow).Parse(text);
  } catch (const fm::Refused&) {
    modelRefused = true;
  } catch (const fm::Unknown&) {
    modelKnows = false;
  }

  TFilterParser parser(subject.record);
  bool refused = false;
  std::string why;
  try {
    parser.Parse(text);
  } catch (const EDatabaseError& e) {
    refused = true;
    why = e.Message();
  } catch (const EConvertError& e) {
    refused = true;
    why = e.Message();
  }
  if (modelKnows && refused != modelRefused) {
    std::fprintf(stderr, "filter \"%.*s\": the engine %s it (%s), the language's rules %s it\n", int(text.size()),
                 text.data(), refused ? "refuses" : "accepts", why.c_str(), modelRefused ? "refuse" : "accept");
    std::abort();
  }
  if (refused) return 0;
  const int direct = Outcome([&] { return parser.Evaluate(options); });
  if (direct != Outcome([&] {
        TExprNode* root = parser.Nodes().Root;
        parser.Nodes().Calculate(root, options);
        return root->AsBoolean();
      }))
    std::abort();
  if (modelKnows) {
    int expected = -1;
    try {
      fm::Evaluator model((options & foCaseInsensitive) != 0, (options & foNoPartialCompare) == 0,
                          [](std::string_view a, std::string_view b, bool fold) {
                            return LocaleCompareStrings(a, b, fold);
                          });
      expected = model.Passes(*modelRoot) ? kTrue : kFalse;
    } catch (const fm::MathFault&) {
      expected = kMathError;
    } catch (const fm::Unknown&) {
    }
    if (expected >= 0 && expected != direct) {
      static const char* kNames[] = {"false", "true", "a floating-point fault", "a conversion error",
                                     "a database error"};
      std::fprintf(stderr, "filter \"%.*s\" (options %d, record %d): the engine gives %s, the rules %s\n",
                   int(text.size()), text.data(), int(options), (data[0] >> 2) & 1, kNames[direct],
                   kNames[expected]);
      std::abort();
    }
  }
  // The same parser starts afresh on the next text.
  parser.Parse("Age = Age");
  if (!parser.Evaluate(0)) std::abort();
  return 0;
}
