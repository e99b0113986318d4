// From the comparisons of a query to sets of keys.
#include "database/relate/ranges.h"

#include <algorithm>
#include <cmath>

#include "database/base/codes.h"
#include "database/expr/operations.h"
#include "database/index/index.h"
#include "database/index/key_form.h"
#include "database/table/table.h"

namespace {

OpCode4 CodeOf(const E4OP& op) { return e4function(op.row).code; }

// ---- Which comparisons a tag can answer.

// Its value may change although no record does.
bool IsVolatile(const E4OP& op) {
  constexpr OpCode4 kCodes[] = {kOpTime, kOpDate, kOpRecCount, kOpCalculation};
  return std::ranges::count(kCodes, CodeOf(op)) > 0;
}

bool IsFixed(const E4OP& op) {
  constexpr OpCode4 kOfTheRecord[] = {kOpDel, kOpDeleted, kOpRecNo};
  return !op.field && op.row < kRowCalculation && !IsVolatile(op) &&
         std::ranges::count(kOfTheRecord, CodeOf(op)) == 0;
}

bool IsConstant(const EXPR4& expr, int entry) {
  constexpr OpCode4 kCodes[] = {kOpNumber, kOpString, kOpTrue, kOpFalse, kOpStod, kOpCtod};
  return std::ranges::count(kCodes, CodeOf(expr.entries[entry])) > 0 &&
         std::ranges::all_of(e4entries(expr, entry), IsFixed);
}

// The bytes that an entry keeps among the constants, if it does.
std::optional<std::string_view> ConstantOf(const EXPR4& expr, const E4OP& op) {
  switch (CodeOf(op)) {
    case kOpNumber:
    case kOpString: return std::string_view(expr.constants + op.argument, op.length);
    case kOpDtoc:
    case kOpCtod: return expr.constants + op.argument;
    default: return {};
  }
}

// A field may be read in one form for the key and in another for the comparison.
bool ComputesKey(const EXPR4& query, int entry, const EXPR4& key) {
  const auto same = [&](const E4OP& op, const E4OP& keyOp) {
    if (op.field || keyOp.field) return op.ownTable && op.fieldNumber == keyOp.fieldNumber;
    if (op.row != keyOp.row || op.length != keyOp.length || IsVolatile(op)) return false;
    const auto constant = ConstantOf(query, op);
    return op.parameterCount == keyOp.parameterCount &&
           (constant ? constant == ConstantOf(key, keyOp) : op.argument == keyOp.argument);
  };
  return std::ranges::equal(e4entries(query, entry), e4entries(key, key.entryCount - 1), same);
}

// Whether it has every record, under a key that compares like the value. The key of a null field
// does not, nor that of a trimmed text, which has blanks where the value has zeros.
bool CanAnswer(const TAG4& tag) {
  const TAG4FILE& file = *tag.tagFile;
  if (!file.expr || file.filter || t4unique(&tag) == kDbUniqueContinue) return false;
  constexpr ExprType4 kUnsupported[] = {kDbInteger, kDbDateTime, kDbCurrency};
  return std::ranges::count(kUnsupported, file.expr->type) == 0 && !file.nullPrefix &&
         !file.expr->trims;
}

TAG4FILE* FindTag(const EXPR4& query, int entry) {
  for (TAG4* tag = d4tagNext(query.data, nullptr); tag; tag = d4tagNext(query.data, tag)) {
    if (CanAnswer(*tag) && ComputesKey(query, entry, *tag->tagFile->expr)) return tag->tagFile;
  }
  return nullptr;
}

// ---- Leaves.

// The keys that stand in this relation to `prefix`, when only that many bytes are compared.
KEYSET4 KeysFor(OpCode4 comparison, std::string_view prefix, int keyLength) {
  switch (comparison) {
    case kOpGreaterEqual: return keyset4from(prefix, keyLength);
    case kOpGreater: return keyset4behind(prefix, keyLength);
    case kOpLess: return keyset4not(keyset4from(prefix, keyLength), keyLength);
    case kOpLessEqual: return keyset4not(keyset4behind(prefix, keyLength), keyLength);
    case kOpNotEqual: return keyset4not(keyset4beginning(prefix, keyLength), keyLength);
    default: return keyset4beginning(prefix, keyLength);
  }
}

// Of two texts that begin alike, > and < take the longer for the greater.
BITMAP4 TextLeaf(TAG4FILE* tag, OpCode4 comparison, std::string_view text) {
  const size_t keyLength = tag->keyLength;
  if (comparison == kOpGreater && keyLength > text.size()) comparison = kOpGreaterEqual;
  if (comparison == kOpLess && keyLength < text.size()) comparison = kOpLessEqual;
  return {.tag = tag, .keys = KeysFor(comparison, text.substr(0, keyLength), keyLength)};
}

// A query compares bytes, not weights. All that follows is that equal texts weigh alike.
std::optional<BITMAP4> WeightedLeaf(TAG4FILE* tag, OpCode4 comparison, std::string_view text) {
  if (comparison != kOpEqual) return {};
  text = text.substr(0, tag->expr->length);
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  std::string weights(tag->keyLength, 0);
  weights.resize(cdx::GeneralPrefix(text, tag->codePage, weights));
  return BITMAP4{.tag = tag, .keys = keyset4beginning(weights, tag->keyLength), .exact = false};
}

constexpr int kNumberKeyLength = sizeof(double);

std::string NumberKey(double value) {
  std::string key(kNumberKeyLength, 0);
  cdx::DoubleKey(value, key.data());
  return key;
}

KEYSET4 NumberKeys(OpCode4 comparison, double value) {
  return KeysFor(comparison, NumberKey(value), kNumberKeyLength);
}

// Two kinds of key are out of order. That of negative zero is the lowest of all, and those of "not
// a number", which only binary fields and arithmetic give, lie next above it and above zero's.
BITMAP4 NumberLeaf(TAG4FILE* tag, OpCode4 comparison, double value) {
  BITMAP4 leaf{.tag = tag, .keys = NumberKeys(comparison, value == 0 ? 0.0 : value)};
  leaf.keys = keyset4has(leaf.keys, NumberKey(0.0))
                  ? keyset4or(leaf.keys, NumberKeys(kOpEqual, -0.0))
                  : keyset4and(leaf.keys, NumberKeys(kOpNotEqual, -0.0));
  leaf.exact = tag->expr->type == kDbNumberText || tag->expr->type == kDbDateText;
  if (!leaf.exact && comparison == kOpNotEqual) {
    leaf.keys =
        keyset4or(leaf.keys, keyset4or(NumberKeys(kOpEqual, NAN), NumberKeys(kOpEqual, -NAN)));
  }
  return leaf;
}

std::optional<BITMAP4> Leaf(EXPR4& query, int keyEntry, OpCode4 comparison, int constantEntry) {
  TAG4FILE* tag = IsConstant(query, constantEntry) ? FindTag(query, keyEntry) : nullptr;
  const char* value;
  if (!tag || expr4execute(&query, constantEntry, &value) < 0) return {};
  const std::string_view text(value, query.entries[constantEntry].length);
  switch (expr4entryType(&query, constantEntry)) {
    case kDbLogical: return TextLeaf(tag, comparison, e4load<int32_t>(value) ? "T" : "F");
    case kDbText:
      if (tag->collation == kDbGeneralOrder) return WeightedLeaf(tag, comparison, text);
      return TextLeaf(tag, comparison, text);
    default: return NumberLeaf(tag, comparison, e4load<double>(value));
  }
}

OpCode4 Mirrored(OpCode4 comparison) {
  switch (comparison) {
    case kOpGreaterEqual: return kOpLessEqual;
    case kOpLessEqual: return kOpGreaterEqual;
    case kOpGreater: return kOpLess;
    case kOpLess: return kOpGreater;
    default: return comparison;
  }
}

// ---- Branches.

void Adopt(BITMAP4& branch, BITMAP4 child) {
  branch.exact &= child.exact;
  if (!child.tag && child.isAnd == branch.isAnd) {
    for (BITMAP4& grandchild : child.children) Adopt(branch, std::move(grandchild));
    return;
  }
  const auto twin = std::ranges::find(branch.children, child.tag, &BITMAP4::tag);
  if (child.tag && twin != branch.children.end()) {
    twin->keys = (branch.isAnd ? keyset4and : keyset4or)(twin->keys, child.keys);
  } else {
    branch.children.push_back(std::move(child));
  }
}

// An operand that tags cannot answer leaves an .AND. inexact, and makes an .OR. useless.
std::optional<BITMAP4> Branch(EXPR4& query, int entry, bool isAnd) {
  BITMAP4 branch{.isAnd = isAnd};
  for (int operand : e4operands(query, entry)) {
    std::optional<BITMAP4> child = bitmap4tree(query, operand);
    if (!child && !isAnd) return {};
    branch.exact &= child.has_value();
    if (child) Adopt(branch, std::move(*child));
  }
  if (branch.children.empty()) return {};
  if (branch.children.size() > 1) return branch;
  branch.children[0].exact = branch.exact;
  return std::move(branch.children[0]);
}

}  // namespace

std::optional<BITMAP4> bitmap4tree(EXPR4& query, int entry) {
  const OpCode4 code = CodeOf(query.entries[entry]);
  if (code == kOpAnd || code == kOpOr) return Branch(query, entry, code == kOpAnd);
  if (code < kOpEqual || code > kOpLess) return {};
  const std::vector<int> sides = e4operands(query, entry);
  std::optional<BITMAP4> leaf = Leaf(query, sides[0], code, sides[1]);
  return leaf ? leaf : Leaf(query, sides[1], Mirrored(code), sides[0]);
}
