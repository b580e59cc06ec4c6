// Direct evaluation of a parsed filter: building the checks from the tree
// and taking them on the current record.
#include "tabledb/TomeDBExprDirect.h"

#include <algorithm>

namespace {

// The six ordering operators, the only ones a ckCompare check is built for; LIKE and IN are not
// among them.
bool IsComparison(TExprOperator op) {
  switch (op) {
    case eoEqual:
    case eoNotEqual:
    case eoGreater:
    case eoLess:
    case eoGreaterEqual:
    case eoLessEqual:
      return true;
    default:
      return false;
  }
}

// An operand whose value can be read without evaluating anything: a constant, whose value is in
// its node, or a non-blob field, whose bytes come straight from the record. Blob fields and
// computed nodes leave their check to the tree.
bool IsInPlace(const TExprNode* node) {
  return node->Kind == nkConstant || (node->Kind == nkField && !node->IsBlob);
}

}  // namespace

// Succeeds only for a pattern whose single wildcard is a trailing "%" and whose literal part
// LikeLiteralIsBytewise accepts, e.g. "Smi%" gives prefix "Smi"; "S_i%" and "%mi%" fail. On
// failure prefix is left untouched.
bool LikePatternPrefix(std::string_view pattern, std::string_view& prefix) {
  if (pattern.empty() || pattern.back() != '%') return false;
  const std::string_view literal = pattern.substr(0, pattern.size() - 1);
  if (literal.find_first_of("%_") != std::string_view::npos || !LikeLiteralIsBytewise(literal)) return false;
  prefix = literal;
  return true;
}

// Add pushes each node's operands before the node itself, so the root's check is the last one
// pushed. fieldBytes_ is sized only afterwards, because OperandOf grows fieldIndexes_ while the
// checks are added.
void TDirectFilter::Build(TExprNode* root) {
  Clear();
  root_ = Add(root);
  fieldBytes_.resize(fieldIndexes_.size());
}

void TDirectFilter::Clear() {
  checks_.clear();
  root_ = -1;
  fieldIndexes_.clear();
  fieldBytes_.clear();
  fields_.clear();
  scanning_ = false;
}

// Returns the new check's index in checks_. Operand indexes are always lower than their parent's.
// A node matching no branch below (a field, constant, function, IN, arithmetic, or a comparison
// with a blob or computed operand) gets no Kind or operands here and is evaluated through its Tree
// in Holds.
int TDirectFilter::Add(TExprNode* node) {
  TCheck check;
  check.Tree = node;
  if (node->Kind == nkOperator) {
    TExprNode* l = node->Left;
    TExprNode* r = node->Right;
    const TExprOperator op = node->Operator;
    if (op == eoAnd || op == eoOr) {
      check.Kind = op == eoAnd ? ckAll : ckAny;
      AddRun(node, op, check);
    } else if (op == eoNot) {
      check.Kind = ckNot;
      check.Operands.push_back(Add(l));
    } else if ((IsComparison(op) || op == eoLike) && IsInPlace(l) && IsInPlace(r)) {
      check.Operator = op;
      check.Left = OperandOf(l);
      check.Right = OperandOf(r);
      if (op != eoLike) {
        check.Kind = ckCompare;
        check.Order = ExprOrderKind(l->DataType, r->DataType);
        // Only the right operand's PartialLength is taken, as the tree evaluation of a comparison
        // also does.
        check.PartialLength = r->PartialLength;
      } else {
        std::string_view prefix;
        // Only a constant pattern can become a prefix check; a pattern taken from a field is
        // matched in full on every record.
        const bool literal = r->Kind == nkConstant && LikePatternPrefix(r->AsText(), prefix);
        check.Kind = literal ? ckLikePrefix : ckLike;
        check.Prefix = String(prefix);
      }
    }
  }
  checks_.push_back(std::move(check));
  return int(checks_.size()) - 1;
}

// Flattens a chain of the same operator into one check: (a AND b) AND (c AND d) gives one ckAll
// with operands a, b, c, d in that order, so Holds stops at the same operand the tree would. An OR
// inside an AND becomes a check of its own.
void TDirectFilter::AddRun(TExprNode* node, TExprOperator op, TCheck& check) {
  for (TExprNode* operand : {node->Left, node->Right}) {
    if (operand->Kind == nkOperator && operand->Operator == op)
      AddRun(operand, op, check);
    else
      check.Operands.push_back(Add(operand));
  }
}

// Each distinct field index gets one slot, shared by every operand on that field, so "A > 1 AND A
// < 9" fetches A's bytes once per record. A slot is the field's position in both fieldIndexes_ and
// fields_, which always grow together.
TDirectFilter::TOperand TDirectFilter::OperandOf(const TExprNode* node) {
  TOperand operand;
  if (node->Kind != nkField) {
    operand.Constant = node->AsValue();
    return operand;
  }
  operand.Field = node;
  const auto known = std::find(fieldIndexes_.begin(), fieldIndexes_.end(), node->FieldIndex);
  // For a new field known is end(), so Slot is the old size, which is exactly the index of the
  // entry pushed just below.
  operand.Slot = int(known - fieldIndexes_.begin());
  if (known == fieldIndexes_.end()) {
    fieldIndexes_.push_back(node->FieldIndex);
    fields_.push_back(TFieldValue{TExprValue{node->DataType}, false});
  }
  return operand;
}

// All fields come from one FieldsData call. Fits is recorded, not raised, so a record whose field
// bytes are unusable raises only if a check actually reads that field.
void TDirectFilter::LookUpFields(TExprNodes& nodes) {
  if (fieldIndexes_.empty()) return;
  nodes.Source()->FieldsData(fieldIndexes_, fieldBytes_);
  for (size_t k = 0; k < fields_.size(); ++k) {
    TFieldValue& field = fields_[k];
    const std::span<const uint8_t> bytes = fieldBytes_[k];
    field.Value.Data = bytes.data();
    field.Value.Size = bytes.size();
    field.Fits = TExprNodes::FieldValueFits(field.Value.DataType, bytes);
  }
}

const TExprValue& TDirectFilter::ValueOf(const TOperand& operand) const {
  if (!operand.Field) return operand.Constant;
  const TFieldValue& field = fields_[size_t(operand.Slot)];
  // Raises the same errors as the tree evaluation of the field would, at the moment the value is
  // first needed.
  if (!field.Fits) TExprNodes::CheckFieldValue(operand.Field, {field.Value.Data, field.Value.Size});
  return field.Value;
}

bool TDirectFilter::Passes(TExprNodes& nodes, TFilterOptions options) {
  // A check that is not reached reads nothing of its field.
  if (!scanning_) LookUpFields(nodes);
  return Holds(checks_[size_t(root_)], nodes, options);
}

// Must follow Build, which sizes fieldBytes_. The slots stay fixed until Clear, which Build also
// calls, sets scanning_ back to false.
void TDirectFilter::BeginScan(TExprNodes& nodes) {
  LookUpFields(nodes);
  scanning_ = true;
}

bool TDirectFilter::Holds(const TCheck& check, TExprNodes& nodes, TFilterOptions options) const {
  switch (check.Kind) {
    case ckAll:
      for (int operand : check.Operands)
        if (!Holds(checks_[size_t(operand)], nodes, options)) return false;
      return true;
    case ckAny:
      for (int operand : check.Operands)
        if (Holds(checks_[size_t(operand)], nodes, options)) return true;
      return false;
    case ckNot:
      return !Holds(checks_[size_t(check.Operands.front())], nodes, options);
    case ckCompare: {
      const TExprValue& l = ValueOf(check.Left);
      const TExprValue& r = ValueOf(check.Right);
      return ComparisonHolds(check.Operator, OrderExprValues(check.Order, l, r, options, check.PartialLength));
    }
    case ckLikePrefix: {
      // The literal has no NUL, so bytes that equal it lie before the
      // value's end.
      const TExprValue& value = ValueOf(check.Left);
      // A value shorter than the prefix cannot start with it, and this keeps the view below inside
      // the value's bytes.
      if (value.Size < check.Prefix.size()) return false;
      const std::string_view start(reinterpret_cast<const char*>(value.Data), check.Prefix.size());
      return LikeTextStartsWith(start, check.Prefix, (options & foCaseInsensitive) == 0);
    }
    case ckLike: {
      const TExprValue& l = ValueOf(check.Left);
      const TExprValue& r = ValueOf(check.Right);
      return MatchLikePattern(l.AsText(), r.AsText(), (options & foCaseInsensitive) == 0);
    }
    default:
      // The remaining checks run the whole subtree through TExprNodes; its field nodes read the
      // source themselves, not the slots.
      nodes.Calculate(check.Tree, options);
      return check.Tree->AsBoolean();
  }
}
