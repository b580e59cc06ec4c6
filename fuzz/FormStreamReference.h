// A reading of the binary form stream kept apart from the platform's reader
// and writer: the tree of components, each property as a name and a value
// decoded from its type byte and little-endian data, with nothing of what
// the properties mean. The form-stream fuzz target checks the reader and the
// writer against it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace form_reference {

struct Property;

struct Value {
  uint8_t tag = 0;
  size_t begin = 0, end = 0;  // where its bytes lie, type byte included
  int64_t integer = 0;      // integer tags, currency (scaled), and the count of a set
  uint64_t bits = 0;        // single and double (and date) as stored
  uint8_t extended[10]{};   // the 10-byte float
  std::string bytes;        // short, long and UTF-8 strings, identifiers, binary data
  std::u16string wide;      // wide strings
  std::vector<std::string> names;  // a set's element names
  std::vector<Value> list;         // a list's values
  std::vector<std::vector<Property>> items;  // a collection's items
};

struct Property {
  std::string name;
  Value value;
};

struct Component {
  uint8_t flags = 0;  // the low bits of a prefix byte (0 without one)
  std::string className, name;
  std::vector<Property> properties;
  std::vector<Component> children;
};

// The value types, as the stream numbers them.
enum : uint8_t {
  kNull = 0, kList, kInt8, kInt16, kInt32, kExtended, kString, kIdent, kFalse, kTrue, kBinary, kSet,
  kLString, kNil, kCollection, kSingle, kCurrency, kDate, kWString, kInt64, kUtf8String, kDouble
};

inline bool IsInteger(uint8_t tag) { return tag == kInt8 || tag == kInt16 || tag == kInt32 || tag == kInt64; }

// The 10-byte float: sign and 15-bit exponent (bias 16383) in the top two
// bytes, a 64-bit mantissa with an explicit integer bit below, as a double.
inline double FromExtended(const uint8_t* p) {
  uint64_t mantissa = 0;
  for (int i = 7; i >= 0; --i) mantissa = mantissa << 8 | p[i];
  const unsigned signExp = unsigned(p[8]) | unsigned(p[9]) << 8;
  const int exponent = int(signExp & 0x7FFF);
  long double v;
  if (exponent == 0x7FFF)
    v = (mantissa & ~(uint64_t(1) << 63)) == 0 ? std::numeric_limits<long double>::infinity()
                                                : std::numeric_limits<long double>::quiet_NaN();
  else
    v = std::ldexp((long double)mantissa, exponent - 16383 - 63);
  return double((signExp & 0x8000) ? -v : v);
}

class Parser {
 public:
  Parser(const uint8_t* data, size_t size) : start_(data), p_(data), end_(data + size) {}

  // The stream's root component; nothing when the bytes are no stream.
  std::optional<Component> Root() {
    if (!Take(4) || std::memcmp(p_ - 4, "TPF0", 4) != 0) return std::nullopt;
    Component root;
    if (!ReadComponent(root, 0)) return std::nullopt;
    return root;
  }

 private:
  const uint8_t* start_;
  const uint8_t* p_;
  const uint8_t* end_;

  bool Take(size_t n) {
    if (size_t(end_ - p_) < n) return false;
    p_ += n;
    return true;
  }
  bool Byte(uint8_t& b) {
    if (!Take(1)) return false;
    b = p_[-1];
    return true;
  }
  bool Peek(uint8_t& b) const {
    if (p_ == end_) return false;
    b = *p_;
    return true;
  }
  uint64_t Little(const uint8_t* q, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | q[i];
    return v;
  }
  bool Short(std::string& s) {
    uint8_t n;
    if (!Byte(n) || !Take(n)) return false;
    s.assign(reinterpret_cast<const char*>(p_ - n), n);
    return true;
  }
  bool Length(int64_t& n) {
    if (!Take(4)) return false;
    n = int32_t(uint32_t(Little(p_ - 4, 4)));
    return n >= 0;
  }
  bool Counted(std::string& s) {
    int64_t n;
    if (!Length(n) || !Take(size_t(n))) return false;
    s.assign(reinterpret_cast<const char*>(p_ - n), size_t(n));
    return true;
  }
  bool ReadValue(Value& v, int depth) {
    v.begin = size_t(p_ - start_);
    const bool read = ReadData(v, depth);
    v.end = size_t(p_ - start_);
    return read;
  }
  bool ReadData(Value& v, int depth) {
    if (depth > 200 || !Byte(v.tag)) return false;
    switch (v.tag) {
      case kNull: case kFalse: case kTrue: case kNil: return true;
      case kInt8: return Take(1) && (v.integer = int8_t(p_[-1]), true);
      case kInt16: return Take(2) && (v.integer = int16_t(Little(p_ - 2, 2)), true);
      case kInt32: return Take(4) && (v.integer = int32_t(Little(p_ - 4, 4)), true);
      case kInt64: case kCurrency: return Take(8) && (v.integer = int64_t(Little(p_ - 8, 8)), true);
      case kSingle: return Take(4) && (v.bits = Little(p_ - 4, 4), true);
      case kDouble: case kDate: return Take(8) && (v.bits = Little(p_ - 8, 8), true);
      case kExtended: return Take(10) && (std::memcpy(v.extended, p_ - 10, 10), true);
      case kString: case kIdent: return Short(v.bytes);
      case kLString: case kUtf8String: case kBinary: return Counted(v.bytes);
      case kWString: {
        int64_t n;
        if (!Length(n) || n > INT32_MAX / 2 || !Take(size_t(n) * 2)) return false;
        for (int64_t i = 0; i < n; ++i) v.wide.push_back(char16_t(Little(p_ - 2 * n + 2 * i, 2)));
        return true;
      }
      case kSet:
        for (;;) {
          std::string name;
          if (!Short(name)) return false;
          if (name.empty()) return true;
          v.names.push_back(std::move(name));
        }
      case kList:
        for (uint8_t next; Peek(next);) {
          if (next == kNull) return Take(1);
          v.list.emplace_back();
          if (!ReadValue(v.list.back(), depth + 1)) return false;
        }
        return false;
      case kCollection:
        for (uint8_t next; Peek(next);) {
          if (next == kNull) return Take(1);
          if (IsInteger(next)) {  // the item's index, which says nothing
            Value index;
            if (!ReadValue(index, depth + 1)) return false;
          }
          uint8_t list;
          if (!Byte(list) || list != kList) return false;
          v.items.emplace_back();
          if (!ReadProperties(v.items.back(), depth + 1)) return false;
        }
        return false;
      default: return false;
    }
  }
  // Properties up to the zero that ends them.
  bool ReadProperties(std::vector<Property>& out, int depth) {
    for (uint8_t next; Peek(next);) {
      if (next == 0) return Take(1);
      Property prop;
      if (!Short(prop.name) || !ReadValue(prop.value, depth)) return false;
      out.push_back(std::move(prop));
    }
    return false;
  }
  bool ReadComponent(Component& c, int depth) {
    uint8_t first;
    if (depth > 200 || !Peek(first)) return false;
    if ((first & 0xF0) == 0xF0) {
      Take(1);
      c.flags = first & 0x0F;
      if (c.flags & 2) {  // the child position, an integer that says nothing here
        Value position;
        if (!ReadValue(position, depth) || !IsInteger(position.tag)) return false;
      }
    }
    if (!Short(c.className) || !Short(c.name) || c.className.empty()) return false;
    if (!ReadProperties(c.properties, depth)) return false;
    for (uint8_t next; Peek(next);) {
      if (next == 0) return Take(1);
      c.children.emplace_back();
      if (!ReadComponent(c.children.back(), depth + 1)) return false;
    }
    return false;
  }
};

}  // namespace form_reference
