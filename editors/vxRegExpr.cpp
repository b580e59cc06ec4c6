// The mask pattern engine: scanner, parser, state graph and automaton.
//
// Scanning turns the pattern into lexems, each at the line and column of
// its first character: every character read advances the column, a CR also
// the line, and an LF sets the column back to 0. Whitespace outside quotes
// is skipped everywhere. Parsing builds a tree of alternatives (sequences of
// items); an item is a simple item (one character class, one state) or a
// group (alternatives between an entry and an exit block state), and owns
// its quantifier. Counts {n,m} are expanded into copies, group references
// into a copy of the group as it stands.
//
// Linking gives each state its followers: the states that may consume the
// next character after it, reached through block states that consume
// nothing. The automaton keeps the set of simple states that consumed the
// last character and one such set per consumed character as its history.
// A step asks each follower of the current set to step: a simple state
// answers itself when its class accepts the character, a block state its
// own followers' steps. A walk visits each state once (a visit stamp per
// state), so it costs at most the states and links of the graph, and a
// loop of block states that consumes nothing, as a count on a group that
// matches empty gives, ends like any other.
#include "editors/vxRegExpr.h"

#include <algorithm>

#include "platform/Streams.h"

TvdResourceString svxRegExprTooComplex("The regular expression is too complex");

String TvxRegExprError::GetFullText() const {
  if (Line <= 0) return Text;
  String full = vxFetchResString(svxRegExprLine) + IntToStr(Line);
  if (Char > 0) full += ", " + vxFetchResString(svxRegExprChar) + IntToStr(Char);
  return full + ": " + Text;
}

namespace {

// Blank, NUL, TAB, LF, FF and CR: skipped by the scanner, matched by \s.
bool IsRegExprBlank(char c) { return c == ' ' || c == '\0' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

char RegExprUpper(char c) { return AnsiUpperCase(std::string_view(&c, 1))[0]; }

bool RegExprCharInRange(char c, char low, char high) {
  return uint8_t(c) >= uint8_t(low) && uint8_t(c) <= uint8_t(high);
}

// The quoted apostrophe of the messages about an apostrophe.
constexpr std::string_view kQuotedApostrophe = " ' ";

void AddRegExprError(TvxRegExprErrors& errors, String text, int line, int column) {
  TvxRegExprError& error = errors.emplace_back();
  error.Line = line;
  error.Char = column;
  error.Text = std::move(text);
}

String RegExprMessage(const TvdResourceString& message) { return vxFetchResString(message); }

String RegExprMessage(const TvdResourceString& message, std::string_view arg) {
  return Format(vxFetchResString(message), {arg});
}

// Thrown where the pattern would pass a limit of the engine; the compile
// reports svxRegExprTooComplex.
struct TvxRegExprTooComplex {};

}  // namespace

// --- Character classes -------------------------------------------------------------

class TvxRegExprItem {
 public:
  virtual ~TvxRegExprItem() = default;
  // c may be rewritten: a literal matched without regard to case gives the
  // pattern's own character.
  virtual bool Accepts(char& c, bool caseInsensitive) const = 0;
  virtual std::unique_ptr<TvxRegExprItem> CopyItem() const = 0;
  // The one character a literal or a separator stands for now.
  virtual bool GetFixedChar(char& c) const {
    (void)c;
    return false;
  }
};

class TvxRegExprSymbol final : public TvxRegExprItem {
 public:
  explicit TvxRegExprSymbol(char c) : char_(c) {}
  bool Accepts(char& c, bool caseInsensitive) const override {
    if (c == char_) return true;
    if (!caseInsensitive || RegExprUpper(c) != RegExprUpper(char_)) return false;
    c = char_;
    return true;
  }
  std::unique_ptr<TvxRegExprItem> CopyItem() const override { return std::make_unique<TvxRegExprSymbol>(char_); }
  bool GetFixedChar(char& c) const override {
    c = char_;
    return true;
  }

 private:
  char char_;
};

// The locale's separators, read at each check.
class TvxRegExprTimeSeparator final : public TvxRegExprItem {
 public:
  bool Accepts(char& c, bool) const override { return c == vdFmtTimeSeparator(nullptr); }
  std::unique_ptr<TvxRegExprItem> CopyItem() const override { return std::make_unique<TvxRegExprTimeSeparator>(); }
  bool GetFixedChar(char& c) const override {
    c = vdFmtTimeSeparator(nullptr);
    return true;
  }
};

class TvxRegExprDateSeparator final : public TvxRegExprItem {
 public:
  bool Accepts(char& c, bool) const override { return c == vdFmtDateSeparator(nullptr); }
  std::unique_ptr<TvxRegExprItem> CopyItem() const override { return std::make_unique<TvxRegExprDateSeparator>(); }
  bool GetFixedChar(char& c) const override {
    c = vdFmtDateSeparator(nullptr);
    return true;
  }
};

// Character codes low to high; case is never folded.
class TvxRegExprSubrange final : public TvxRegExprItem {
 public:
  TvxRegExprSubrange(char low, char high) : low_(low), high_(high) {}
  bool Accepts(char& c, bool) const override { return RegExprCharInRange(c, low_, high_); }
  std::unique_ptr<TvxRegExprItem> CopyItem() const override {
    return std::make_unique<TvxRegExprSubrange>(low_, high_);
  }

 private:
  char low_, high_;
};

class TvxRegExprEnumeration : public TvxRegExprItem {
 public:
  bool Accepts(char& c, bool caseInsensitive) const override {
    if (!inverse_) return Contains(c, caseInsensitive);
    // A member that matches refuses the character, and must not have
    // rewritten it for the checks that follow.
    char probe = c;
    return !Contains(probe, caseInsensitive);
  }

 protected:
  explicit TvxRegExprEnumeration(bool inverse) : inverse_(inverse) {}
  virtual bool Contains(char& c, bool caseInsensitive) const = 0;
  bool inverse_;
};

class TvxRegExprUserEnumeration final : public TvxRegExprEnumeration {
 public:
  explicit TvxRegExprUserEnumeration(bool inverse) : TvxRegExprEnumeration(inverse) {}
  void Add(std::unique_ptr<TvxRegExprItem> member) { members_.push_back(std::move(member)); }
  std::unique_ptr<TvxRegExprItem> CopyItem() const override {
    auto copy = std::make_unique<TvxRegExprUserEnumeration>(inverse_);
    for (const auto& member : members_) copy->Add(member->CopyItem());
    return copy;
  }

 private:
  bool Contains(char& c, bool caseInsensitive) const override {
    for (const auto& member : members_)
      if (member->Accepts(c, caseInsensitive)) return true;
    return false;
  }
  std::vector<std::unique_ptr<TvxRegExprItem>> members_;
};

class TvxRegExprDigit final : public TvxRegExprEnumeration {
 public:
  explicit TvxRegExprDigit(bool inverse) : TvxRegExprEnumeration(inverse) {}
  std::unique_ptr<TvxRegExprItem> CopyItem() const override { return std::make_unique<TvxRegExprDigit>(inverse_); }

 private:
  bool Contains(char& c, bool) const override { return RegExprCharInRange(c, '0', '9'); }
};

class TvxRegExprIdLetter final : public TvxRegExprEnumeration {
 public:
  explicit TvxRegExprIdLetter(bool inverse) : TvxRegExprEnumeration(inverse) {}
  std::unique_ptr<TvxRegExprItem> CopyItem() const override { return std::make_unique<TvxRegExprIdLetter>(inverse_); }

 private:
  bool Contains(char& c, bool) const override {
    return RegExprCharInRange(c, 'a', 'z') || RegExprCharInRange(c, 'A', 'Z') || RegExprCharInRange(c, '0', '9') ||
           c == '_';
  }
};

class TvxRegExprSpace final : public TvxRegExprEnumeration {
 public:
  explicit TvxRegExprSpace(bool inverse) : TvxRegExprEnumeration(inverse) {}
  std::unique_ptr<TvxRegExprItem> CopyItem() const override { return std::make_unique<TvxRegExprSpace>(inverse_); }

 private:
  bool Contains(char& c, bool) const override { return IsRegExprBlank(c); }
};

class TvxRegExprAll final : public TvxRegExprItem {
 public:
  bool Accepts(char&, bool) const override { return true; }
  std::unique_ptr<TvxRegExprItem> CopyItem() const override { return std::make_unique<TvxRegExprAll>(); }
};

// --- Quantifiers ----------------------------------------------------------------------

class TvxRegExprQuantifier {
 public:
  virtual ~TvxRegExprQuantifier() = default;
  virtual bool AllowsNone() const = 0;
  virtual bool AllowsRepeat() const = 0;
  virtual std::unique_ptr<TvxRegExprQuantifier> CopyQuantifier() const = 0;
  bool IsPlain() const { return !AllowsNone() && !AllowsRepeat(); }
};

template <bool None, bool Repeat>
class TvxRegExprQuantifierOf final : public TvxRegExprQuantifier {
 public:
  bool AllowsNone() const override { return None; }
  bool AllowsRepeat() const override { return Repeat; }
  std::unique_ptr<TvxRegExprQuantifier> CopyQuantifier() const override {
    return std::make_unique<TvxRegExprQuantifierOf>();
  }
};

using TvxRegExprSimpleQuantifier = TvxRegExprQuantifierOf<false, false>;
using TvxRegExprQuestionQuantifier = TvxRegExprQuantifierOf<true, false>;
using TvxRegExprStarQuantifier = TvxRegExprQuantifierOf<true, true>;
using TvxRegExprPlusQuantifier = TvxRegExprQuantifierOf<false, true>;

// --- States ------------------------------------------------------------------------------

class TvxRegExprState;

namespace {

// One walk of the state graph: a step of a state set, or the closure of its
// followers. Every state is visited once per walk, so a walk costs at most
// the states and links of the graph, the sets it makes hold each state once,
// and a loop of block states that consumes nothing (a count on a group that
// matches empty makes one) ends like any other path. The walk that starts
// first stamps the states; the operations it calls on the way join it.
class TvxRegExprWalk {
 public:
  TvxRegExprWalk() {
    if (depth_++ == 0) ++stamp_;
  }
  ~TvxRegExprWalk() { --depth_; }
  TvxRegExprWalk(const TvxRegExprWalk&) = delete;
  TvxRegExprWalk& operator=(const TvxRegExprWalk&) = delete;

  // Whether a state last stamped with mark is new to this walk; stamps it.
  // Outside a walk every visit is new.
  static bool Visit(uint64_t& mark) {
    if (depth_ == 0) return true;
    if (mark == stamp_) return false;
    mark = stamp_;
    return true;
  }

 private:
  static thread_local uint64_t stamp_;
  static thread_local int depth_;
};

thread_local uint64_t TvxRegExprWalk::stamp_ = 0;
thread_local int TvxRegExprWalk::depth_ = 0;

}  // namespace

// An ordered list of states, not owning them.
class TvxRegExprStates {
 public:
  void Add(TvxRegExprState* state) { states_.push_back(state); }
  // Appends the states of other, then frees it.
  void TakeOver(std::unique_ptr<TvxRegExprStates> other) {
    if (other) states_.insert(states_.end(), other->states_.begin(), other->states_.end());
  }
  int Count() const { return int(states_.size()); }
  TvxRegExprState* Items(int index) const { return states_[size_t(index)]; }

  // The states that consume c after a state of the set.
  std::unique_ptr<TvxRegExprStates> StepAll(char& c, bool caseInsensitive) const;
  // The simple states that could consume the next character after the set.
  std::unique_ptr<TvxRegExprStates> GetCandidates() const;
  bool HasFinal() const;
  // The one character every state of the set stands for: all literals or
  // separators of one character.
  bool GetFixedChar(char& c) const;

 private:
  std::vector<TvxRegExprState*> states_;
};

class TvxRegExprState {
 public:
  TvxRegExprState() = default;
  virtual ~TvxRegExprState() = default;
  TvxRegExprState(const TvxRegExprState&) = delete;
  TvxRegExprState& operator=(const TvxRegExprState&) = delete;

  // The states of this one that consume c: none here.
  virtual std::unique_ptr<TvxRegExprStates> Step(char& c, bool caseInsensitive) {
    (void)c;
    (void)caseInsensitive;
    return std::make_unique<TvxRegExprStates>();
  }
  // A new state of the same kind, without followers.
  virtual std::unique_ptr<TvxRegExprState> CopyState() const { return std::make_unique<TvxRegExprState>(); }
  // The states that consume characters, reached from this one: itself here.
  virtual std::unique_ptr<TvxRegExprStates> Expand() {
    auto states = std::make_unique<TvxRegExprStates>();
    if (TvxRegExprWalk::Visit(mark_)) states->Add(this);
    return states;
  }

  virtual bool IsFinal() const { return false; }
  virtual bool GetFixedChar(char& c) const {
    (void)c;
    return false;
  }

  void AddFollower(TvxRegExprState* state) { followers_.Add(state); }
  // The union of the followers' expansions: the simple states that may
  // consume the next character.
  std::unique_ptr<TvxRegExprStates> FollowerClosure() {
    TvxRegExprWalk walk;
    auto closure = std::make_unique<TvxRegExprStates>();
    for (int i = 0; i < followers_.Count(); ++i) closure->TakeOver(followers_.Items(i)->Expand());
    return closure;
  }
  // The union of the followers' steps on c.
  std::unique_ptr<TvxRegExprStates> StepFollowers(char& c, bool caseInsensitive) {
    TvxRegExprWalk walk;
    auto stepped = std::make_unique<TvxRegExprStates>();
    for (int i = 0; i < followers_.Count(); ++i) stepped->TakeOver(followers_.Items(i)->Step(c, caseInsensitive));
    return stepped;
  }

 protected:
  // The walk that visited the state last.
  uint64_t mark_ = 0;

 private:
  TvxRegExprStates followers_;
};

// Consumes one character of its class. The automaton's start state has no
// class and is never a follower.
class TvxRegExprSimpleState final : public TvxRegExprState {
 public:
  explicit TvxRegExprSimpleState(std::unique_ptr<TvxRegExprItem> item) : item_(std::move(item)) {}

  std::unique_ptr<TvxRegExprStates> Step(char& c, bool caseInsensitive) override {
    auto states = std::make_unique<TvxRegExprStates>();
    if (item_ && TvxRegExprWalk::Visit(mark_) && item_->Accepts(c, caseInsensitive)) states->Add(this);
    return states;
  }
  std::unique_ptr<TvxRegExprState> CopyState() const override {
    return std::make_unique<TvxRegExprSimpleState>(item_ ? item_->CopyItem() : nullptr);
  }
  bool IsFinal() const override { return Final; }
  bool GetFixedChar(char& c) const override { return item_ && item_->GetFixedChar(c); }

  const TvxRegExprItem* Item() const { return item_.get(); }
  bool Final = false;

 private:
  std::unique_ptr<TvxRegExprItem> item_;
};

// Consumes nothing: the entry or the exit of a group, passing on to its
// followers.
class TvxRegExprBlockState final : public TvxRegExprState {
 public:
  std::unique_ptr<TvxRegExprStates> Step(char& c, bool caseInsensitive) override {
    if (!TvxRegExprWalk::Visit(mark_)) return std::make_unique<TvxRegExprStates>();
    return StepFollowers(c, caseInsensitive);
  }
  std::unique_ptr<TvxRegExprState> CopyState() const override { return std::make_unique<TvxRegExprBlockState>(); }
  std::unique_ptr<TvxRegExprStates> Expand() override {
    if (!TvxRegExprWalk::Visit(mark_)) return std::make_unique<TvxRegExprStates>();
    return FollowerClosure();
  }
};

std::unique_ptr<TvxRegExprStates> TvxRegExprStates::StepAll(char& c, bool caseInsensitive) const {
  TvxRegExprWalk walk;
  auto stepped = std::make_unique<TvxRegExprStates>();
  for (TvxRegExprState* state : states_) stepped->TakeOver(state->StepFollowers(c, caseInsensitive));
  return stepped;
}

std::unique_ptr<TvxRegExprStates> TvxRegExprStates::GetCandidates() const {
  TvxRegExprWalk walk;
  auto candidates = std::make_unique<TvxRegExprStates>();
  for (TvxRegExprState* state : states_) candidates->TakeOver(state->FollowerClosure());
  return candidates;
}

bool TvxRegExprStates::HasFinal() const {
  return std::any_of(states_.begin(), states_.end(), [](const TvxRegExprState* s) { return s->IsFinal(); });
}

bool TvxRegExprStates::GetFixedChar(char& c) const {
  if (states_.empty()) return false;
  char fixed = 0;
  for (size_t i = 0; i < states_.size(); ++i) {
    char own;
    if (!states_[i]->GetFixedChar(own) || (i > 0 && own != fixed)) return false;
    fixed = own;
  }
  c = fixed;
  return true;
}

namespace {

// Counts the links made while a tree is linked.
class TvxRegExprLinks {
 public:
  void Add(TvxRegExprState* from, TvxRegExprState* to) {
    if (++count_ > vxRegExprMaxLinks) throw TvxRegExprTooComplex();
    from->AddFollower(to);
  }

 private:
  int count_ = 0;
};

}  // namespace

// --- Parse tree ----------------------------------------------------------------------------

class TvxRegExprParserItem {
 public:
  explicit TvxRegExprParserItem(std::unique_ptr<TvxRegExprQuantifier> quantifier)
      : quantifier_(std::move(quantifier)) {}
  virtual ~TvxRegExprParserItem() = default;

  virtual bool CanMatchEmpty() const { return IsOptional(); }
  virtual std::unique_ptr<TvxRegExprParserItem> CopyParseItem() const = 0;
  virtual void MarkFinal() = 0;
  // The state the item is entered by, and the one it is left by.
  virtual TvxRegExprState* Entry() const = 0;
  virtual TvxRegExprState* Exit() const = 0;
  // Links what lies inside the item (a group's alternatives).
  virtual void LinkInside(TvxRegExprLinks& links) const { (void)links; }
  virtual int StateCount() const = 0;
  // Groups nested in the item, the item included.
  virtual int Nesting() const = 0;

  bool IsOptional() const { return quantifier_->AllowsNone(); }
  bool Repeats() const { return quantifier_->AllowsRepeat(); }
  const TvxRegExprQuantifier& Quantifier() const { return *quantifier_; }
  void ReplaceQuantifier(std::unique_ptr<TvxRegExprQuantifier> quantifier) {
    if (quantifier) quantifier_ = std::move(quantifier);
  }

 protected:
  std::unique_ptr<TvxRegExprQuantifier> quantifier_;
};

using TvxRegExprParserItems = std::vector<std::unique_ptr<TvxRegExprParserItem>>;

// One alternative: its items matched in sequence.
class TvxRegExprParserAlt {
 public:
  TvxRegExprParserItems Items;

  std::unique_ptr<TvxRegExprParserAlt> Copy() const {
    auto copy = std::make_unique<TvxRegExprParserAlt>();
    for (const auto& item : Items) copy->Items.push_back(item->CopyParseItem());
    return copy;
  }
  bool AllOptional() const {
    return std::all_of(Items.begin(), Items.end(), [](const auto& item) { return item->IsOptional(); });
  }
  bool CanMatchEmpty() const {
    return std::all_of(Items.begin(), Items.end(), [](const auto& item) { return item->CanMatchEmpty(); });
  }
  // The entries of the items up to the first one that is not optional
  // (that one included): where the alternative may begin.
  std::unique_ptr<TvxRegExprStates> GetEntryStates() const {
    auto entries = std::make_unique<TvxRegExprStates>();
    for (const auto& item : Items) {
      entries->Add(item->Entry());
      if (!item->IsOptional()) break;
    }
    return entries;
  }
  void LinkItems(TvxRegExprLinks& links) const {
    for (size_t i = 0; i < Items.size(); ++i) {
      const TvxRegExprParserItem& item = *Items[i];
      for (size_t next = i + 1; next < Items.size(); ++next) {
        links.Add(item.Exit(), Items[next]->Entry());
        if (!Items[next]->IsOptional()) break;
      }
      if (item.Repeats()) links.Add(item.Exit(), item.Entry());
      item.LinkInside(links);
    }
  }
  void LinkExitsTo(TvxRegExprState* exit, TvxRegExprLinks& links) const {
    for (auto item = Items.rbegin(); item != Items.rend(); ++item) {
      links.Add((*item)->Exit(), exit);
      if (!(*item)->IsOptional()) break;
    }
  }
  void MarkFinalStates() const {
    for (auto item = Items.rbegin(); item != Items.rend(); ++item) {
      (*item)->MarkFinal();
      if (!(*item)->IsOptional()) break;
    }
  }
};

class TvxRegExprParserAlts : public std::vector<std::unique_ptr<TvxRegExprParserAlt>> {
 public:
  // Some alternative consists of optional items only (an empty one counts).
  bool HasOptionalAlt() const {
    return std::any_of(begin(), end(), [](const auto& alt) { return alt->AllOptional(); });
  }
};

namespace {

// A state's copy as the kind it was made.
template <class State>
std::unique_ptr<State> CopyStateOf(const State& state) {
  return std::unique_ptr<State>(static_cast<State*>(state.CopyState().release()));
}

}  // namespace

class TvxRegExprParserSimpleItem final : public TvxRegExprParserItem {
 public:
  TvxRegExprParserSimpleItem(std::unique_ptr<TvxRegExprSimpleState> state,
                             std::unique_ptr<TvxRegExprQuantifier> quantifier)
      : TvxRegExprParserItem(std::move(quantifier)), state_(std::move(state)) {}

  std::unique_ptr<TvxRegExprParserItem> CopyParseItem() const override {
    return std::make_unique<TvxRegExprParserSimpleItem>(CopyStateOf(*state_), quantifier_->CopyQuantifier());
  }
  void MarkFinal() override { state_->Final = true; }
  TvxRegExprState* Entry() const override { return state_.get(); }
  TvxRegExprState* Exit() const override { return state_.get(); }
  int StateCount() const override { return 1; }
  int Nesting() const override { return 0; }

 private:
  std::unique_ptr<TvxRegExprSimpleState> state_;
};

// A group: alternatives between an entry and an exit block state.
class TvxRegExprParserBlockItem final : public TvxRegExprParserItem {
 public:
  explicit TvxRegExprParserBlockItem(std::unique_ptr<TvxRegExprQuantifier> quantifier)
      : TvxRegExprParserItem(std::move(quantifier)),
        entry_(std::make_unique<TvxRegExprBlockState>()),
        exit_(std::make_unique<TvxRegExprBlockState>()) {}

  TvxRegExprParserAlts Alts;

  bool CanMatchEmpty() const override {
    return IsOptional() || std::any_of(Alts.begin(), Alts.end(), [](const auto& alt) { return alt->CanMatchEmpty(); });
  }
  std::unique_ptr<TvxRegExprParserItem> CopyParseItem() const override {
    auto copy = std::make_unique<TvxRegExprParserBlockItem>(quantifier_->CopyQuantifier());
    copy->entry_ = CopyStateOf(*entry_);
    copy->exit_ = CopyStateOf(*exit_);
    for (const auto& alt : Alts) copy->Alts.push_back(alt->Copy());
    return copy;
  }
  void MarkFinal() override {
    for (const auto& alt : Alts) alt->MarkFinalStates();
  }
  TvxRegExprState* Entry() const override { return entry_.get(); }
  TvxRegExprState* Exit() const override { return exit_.get(); }
  void LinkInside(TvxRegExprLinks& links) const override {
    for (const auto& alt : Alts) {
      const std::unique_ptr<TvxRegExprStates> entries = alt->GetEntryStates();
      for (int i = 0; i < entries->Count(); ++i) links.Add(entry_.get(), entries->Items(i));
    }
    if (Alts.HasOptionalAlt()) links.Add(entry_.get(), exit_.get());
    for (const auto& alt : Alts) alt->LinkItems(links);
    for (const auto& alt : Alts) alt->LinkExitsTo(exit_.get(), links);
  }
  int StateCount() const override {
    int count = 2;
    for (const auto& alt : Alts)
      for (const auto& item : alt->Items) count += item->StateCount();
    return count;
  }
  int Nesting() const override {
    int deepest = 0;
    for (const auto& alt : Alts)
      for (const auto& item : alt->Items) deepest = std::max(deepest, item->Nesting());
    return deepest + 1;
  }

 private:
  std::unique_ptr<TvxRegExprBlockState> entry_, exit_;
};

// --- Automaton --------------------------------------------------------------------------------

class TvxRegExprAutomat {
 public:
  // Over a linked and marked tree: the start state leads to where each
  // top-level alternative may begin, and is final when one of them may be
  // left out altogether.
  TvxRegExprAutomat(TvxRegExpr& owner, std::unique_ptr<TvxRegExprParserAlts> tree)
      : tree_(std::move(tree)), start_(std::make_unique<TvxRegExprSimpleState>(nullptr)), owner_(owner) {
    for (const auto& alt : *tree_) {
      const std::unique_ptr<TvxRegExprStates> entries = alt->GetEntryStates();
      for (int i = 0; i < entries->Count(); ++i) start_->AddFollower(entries->Items(i));
    }
    start_->Final = tree_->HasOptionalAlt();
    stateCount_ = 1;
    for (const auto& alt : *tree_)
      for (const auto& item : alt->Items) stateCount_ += size_t(item->StateCount());
    current_ = StartSet();
  }

  ~TvxRegExprAutomat() {
    history_.clear();
    current_.reset();
    tree_.reset();
    start_.reset();
  }

  bool Advance(char& c, bool caseInsensitive) {
    std::unique_ptr<TvxRegExprStates> next = current_->StepAll(c, caseInsensitive);
    if (next->Count() == 0) return false;
    history_.push_back(std::move(current_));
    current_ = std::move(next);
    return true;
  }

  bool Retreat() {
    if (history_.empty()) return false;
    current_ = std::move(history_.back());
    history_.pop_back();
    return true;
  }

  void ResetToStart() {
    history_.clear();
    current_ = StartSet();
  }

  bool IsAtStart() const { return current_->Items(0) == start_.get(); }
  bool IsFinal() const { return current_->HasFinal(); }
  std::unique_ptr<TvxRegExprStates> GetCandidates() const { return current_->GetCandidates(); }

  // Consumes the characters about which the pattern leaves no choice, up to
  // the first point where the text could end or the user has a choice. A
  // pattern that can never end (a+(b){0}) would go on for ever: a final state
  // that forced characters reach at all is reached within as many steps as
  // there are states, so the insertion stops there.
  void InsertFixedChars() {
    for (size_t step = 0; step < stateCount_ && !IsFinal(); ++step) {
      std::unique_ptr<TvxRegExprStates> candidates = GetCandidates();
      char c;
      if (!candidates->GetFixedChar(c)) return;
      if (owner_.OnFixedCharInserted) owner_.OnFixedCharInserted(c);
      history_.push_back(std::move(current_));
      current_ = std::move(candidates);
    }
  }

  // Takes back the fixed characters that trail the text, down to the last
  // point where the user had a choice or the text could have ended.
  void RemoveFixedChars() {
    char c;
    while (current_->GetFixedChar(c) && !history_.empty()) {
      const TvxRegExprStates& previous = *history_.back();
      if (!previous.GetCandidates()->GetFixedChar(c) || previous.HasFinal()) return;
      if (owner_.OnFixedCharRemoved) owner_.OnFixedCharRemoved();
      current_ = std::move(history_.back());
      history_.pop_back();
    }
  }

 private:
  std::unique_ptr<TvxRegExprStates> StartSet() const {
    auto states = std::make_unique<TvxRegExprStates>();
    states->Add(start_.get());
    return states;
  }

  std::vector<std::unique_ptr<TvxRegExprStates>> history_;
  std::unique_ptr<TvxRegExprParserAlts> tree_;
  std::unique_ptr<TvxRegExprSimpleState> start_;
  std::unique_ptr<TvxRegExprStates> current_;
  TvxRegExpr& owner_;
  // The states of the graph, the start state included.
  size_t stateCount_ = 0;
};

// --- Scanner --------------------------------------------------------------------------------

namespace {

int RegExprHexDigit(char c) {
  if (RegExprCharInRange(c, '0', '9')) return c - '0';
  if (RegExprCharInRange(c, 'A', 'F')) return c - 'A' + 10;
  if (RegExprCharInRange(c, 'a', 'f')) return c - 'a' + 10;
  return -1;
}

}  // namespace

void TvxRegExpr::ScanSource() {
  int balance = 0;
  while (!AtSourceEnd()) {
    const char c = ReadSource();
    const int line = line_, column = column_;
    switch (c) {
      case '\'': ScanQuoted(); break;
      case '(':
        ++balance;
        AddLexem(lkOperator, c, line, column);
        break;
      case ')':
        --balance;
        AddLexem(lkOperator, c, line, column);
        break;
      case '*':
      case '+':
      case '?':
      case '|': AddLexem(lkOperator, c, line, column); break;
      case '.': AddLexem(lkAnyChar, c, line, column); break;
      case '/': AddLexem(lkDateSeparator, c, line, column); break;
      case ':': AddLexem(lkTimeSeparator, c, line, column); break;
      case '[':
        AddLexem(lkOperator, c, line, column);
        ScanCharSet();
        break;
      case '\\': ScanEscape(line, column); break;
      case '{':
        AddLexem(lkOperator, c, line, column);
        ScanCount();
        break;
      default:
        if (!IsRegExprBlank(c)) AddLexem(lkLiteral, c, line, column);
    }
  }
  // Only the final balance counts, and it has no position.
  if (balance > 0) AddRegExprError(errors_, RegExprMessage(svxRegExprMissing, ")"), 0, 0);
  if (balance < 0) AddRegExprError(errors_, RegExprMessage(svxRegExprUnnecessary, ")"), 0, 0);
}

bool TvxRegExpr::AtSourceEnd() const { return scanIndex_ >= scanSource_.size(); }

char TvxRegExpr::PeekSource() const { return scanSource_[scanIndex_]; }

char TvxRegExpr::ReadSource() {
  const char c = scanSource_[scanIndex_++];
  if (c == '\n') {
    column_ = 0;
  } else {
    if (c == '\r') ++line_;
    ++column_;
  }
  return c;
}

void TvxRegExpr::AddLexem(uint8_t kind, char c, int line, int column) {
  TvxLexem& lexem = lexems_.emplace_back();
  lexem.Char = column;
  lexem.Kind = kind;
  lexem.Line = line;
  lexem.Text.assign(1, c);
}

// An error found at the end of the source: one column after the last
// character read.
void TvxRegExpr::ErrorAtEnd(String text) { AddRegExprError(errors_, std::move(text), line_, column_ + 1); }

// After the opening apostrophe: literals up to the closing one, two
// apostrophes giving one.
void TvxRegExpr::ScanQuoted() {
  for (;;) {
    if (AtSourceEnd()) return ErrorAtEnd(RegExprMessage(svxRegExprMissing, kQuotedApostrophe));
    const char c = ReadSource();
    const int line = line_, column = column_;
    if (c == '\'') {
      if (AtSourceEnd() || PeekSource() != '\'') return;
      ReadSource();
    }
    AddLexem(lkLiteral, c, line, column);
  }
}

// After the backslash at (line, column), where the lexem is placed.
void TvxRegExpr::ScanEscape(int line, int column) {
  if (AtSourceEnd()) return;
  const char c = ReadSource();
  if (RegExprCharInRange(c, '1', '9')) return AddLexem(lkGroupReference, c, line, column);
  if (IsRegExprBlank(c)) return AddRegExprError(errors_, RegExprMessage(svxRegExprIncorrectSpace), line_, column_);
  switch (c) {
    case 'd': return AddLexem(lkDigit, c, line, column);
    case 'D': return AddLexem(lkNotDigit, c, line, column);
    case 'w': return AddLexem(lkWordChar, c, line, column);
    case 'W': return AddLexem(lkNotWordChar, c, line, column);
    case 's': return AddLexem(lkBlank, c, line, column);
    case 'S': return AddLexem(lkNotBlank, c, line, column);
    case 't': return AddLexem(lkLiteral, '\t', line, column);
    case 'n': return AddLexem(lkLiteral, '\n', line, column);
    case 'r': return AddLexem(lkLiteral, '\r', line, column);
    case 'f': return AddLexem(lkLiteral, '\f', line, column);
    case 'a': return AddLexem(lkLiteral, '\a', line, column);
    case 'e': return AddLexem(lkLiteral, '\x1B', line, column);
    case 'p': return AddLexem(lkLiteral, vdFmtDecimalSeparator(nullptr), line, column);
    case 'x': return ScanHexEscape(line, column);
    default: return AddLexem(lkLiteral, c, line, column);
  }
}

// Exactly two hexadecimal digits after \x.
void TvxRegExpr::ScanHexEscape(int line, int column) {
  int code = 0;
  for (int i = 0; i < 2; ++i) {
    if (AtSourceEnd()) return ErrorAtEnd(RegExprMessage(svxRegExprHexNumberExpected0));
    const char c = ReadSource();
    const int digit = RegExprHexDigit(c);
    if (digit < 0)
      return AddRegExprError(errors_, RegExprMessage(svxRegExprHexNumberExpected, std::string_view(&c, 1)), line_,
                             column_);
    code = code * 16 + digit;
  }
  AddLexem(lkLiteral, char(code), line, column);
}

void TvxRegExpr::SkipBlanks() {
  while (!AtSourceEnd() && IsRegExprBlank(PeekSource())) ReadSource();
}

// After the opening bracket, up to the closing one. The first character
// may be the caret (complement) or the closing bracket (an empty set).
void TvxRegExpr::ScanCharSet() {
  bool first = true;
  for (;;) {
    SkipBlanks();
    if (AtSourceEnd()) return ErrorAtEnd(RegExprMessage(svxRegExprMissing, "]"));
    const char c = ReadSource();
    const int line = line_, column = column_;
    switch (c) {
      case '\'': ScanQuoted(); break;
      case '/': AddLexem(lkDateSeparator, c, line, column); break;
      case ':': AddLexem(lkTimeSeparator, c, line, column); break;
      case '\\': ScanEscape(line, column); break;
      case ']': return AddLexem(lkOperator, c, line, column);
      case '^': AddLexem(first ? lkOperator : lkLiteral, c, line, column); break;
      case '-': {
        if (first) {
          AddLexem(lkLiteral, c, line, column);
          break;
        }
        // A minus right before the closing bracket is a literal.
        size_t ahead = scanIndex_;
        while (ahead < scanSource_.size() && IsRegExprBlank(scanSource_[ahead])) ++ahead;
        if (ahead == scanSource_.size()) {
          AddLexem(lkOperator, c, line, column);
          return ErrorAtEnd(RegExprMessage(svxRegExprMissing, "]"));
        }
        AddLexem(scanSource_[ahead] == ']' ? lkLiteral : lkOperator, c, line, column);
        break;
      }
      default: AddLexem(lkLiteral, c, line, column);
    }
    first = false;
  }
}

// After the opening brace, up to the closing one.
void TvxRegExpr::ScanCount() {
  for (;;) {
    SkipBlanks();
    if (AtSourceEnd()) return ErrorAtEnd(RegExprMessage(svxRegExprMissing, "}"));
    const char c = ReadSource();
    const int line = line_, column = column_;
    if (RegExprCharInRange(c, '0', '9')) {
      AddLexem(lkInteger, c, line, column);
      while (!AtSourceEnd() && RegExprCharInRange(PeekSource(), '0', '9')) lexems_.back().Text += ReadSource();
    } else if (c == ',') {
      AddLexem(lkOperator, c, line, column);
    } else if (c == '}') {
      return AddLexem(lkOperator, c, line, column);
    } else {
      const std::string_view shown = c == '\'' ? kQuotedApostrophe : std::string_view(&c, 1);
      AddRegExprError(errors_, RegExprMessage(svxRegExprIllegalSymbol, shown), line, column);
    }
  }
}

// --- Parser -----------------------------------------------------------------------------------

enum class TvxRegExprAltEnd : uint8_t { More, Last, GroupEnd };

namespace {

// The value of a count's digits, held below any sum the checks make.
int64_t RegExprCountValue(std::string_view digits) {
  int64_t value = 0;
  for (char d : digits) value = std::min<int64_t>(value * 10 + (d - '0'), INT32_MAX);
  return value;
}

bool IsOperator(const TvxLexem& lexem, char c) { return lexem.Kind == lkOperator && lexem.Text[0] == c; }

TvxRegExprParserItem* Previous(TvxRegExprParserAlt& alt) {
  return alt.Items.empty() ? nullptr : alt.Items.back().get();
}

std::unique_ptr<TvxRegExprParserBlockItem> NewGroup(std::unique_ptr<TvxRegExprQuantifier> quantifier) {
  auto group = std::make_unique<TvxRegExprParserBlockItem>(std::move(quantifier));
  group->Alts.push_back(std::make_unique<TvxRegExprParserAlt>());
  return group;
}

std::unique_ptr<TvxRegExprItem> SetMember(const TvxLexem& lexem) {
  switch (lexem.Kind) {
    case lkWordChar:
    case lkNotWordChar: return std::make_unique<TvxRegExprIdLetter>(lexem.Kind == lkNotWordChar);
    case lkDigit:
    case lkNotDigit: return std::make_unique<TvxRegExprDigit>(lexem.Kind == lkNotDigit);
    case lkBlank:
    case lkNotBlank: return std::make_unique<TvxRegExprSpace>(lexem.Kind == lkNotBlank);
    case lkDateSeparator: return std::make_unique<TvxRegExprDateSeparator>();
    case lkTimeSeparator: return std::make_unique<TvxRegExprTimeSeparator>();
    default: return std::make_unique<TvxRegExprSymbol>(lexem.Text[0]);
  }
}

}  // namespace

// Parses the lexems into the top-level alternatives and, when no error was
// found, links them into the automaton; otherwise the tree is freed.
void TvxRegExpr::ParseAndBuild() {
  auto alts = std::make_unique<TvxRegExprParserAlts>();
  try {
    TvxRegExprAltEnd end;
    do {
      alts->push_back(std::make_unique<TvxRegExprParserAlt>());
      end = ParseAlternative(*alts->back(), false);
    } while (end == TvxRegExprAltEnd::More);
  } catch (const TvxRegExprTooComplex&) {
    AddRegExprError(errors_, RegExprMessage(svxRegExprTooComplex), lastLexem_ ? lastLexem_->Line : 0,
                    lastLexem_ ? lastLexem_->Char : 0);
  }
  groups_.clear();
  retired_.clear();
  if (!errors_.empty()) return;
  try {
    TvxRegExprLinks links;
    for (const auto& alt : *alts) alt->LinkItems(links);
  } catch (const TvxRegExprTooComplex&) {
    AddRegExprError(errors_, RegExprMessage(svxRegExprTooComplex), 0, 0);
    return;
  }
  for (const auto& alt : *alts) alt->MarkFinalStates();
  automaton_ = std::make_unique<TvxRegExprAutomat>(*this, std::move(alts));
}

bool TvxRegExpr::AtLexemEnd() const { return lexemIndex_ >= lexems_.size(); }

const TvxLexem& TvxRegExpr::PeekLexem() const { return lexems_[lexemIndex_]; }

const TvxLexem& TvxRegExpr::NextLexem() {
  lastLexem_ = &lexems_[lexemIndex_++];
  return *lastLexem_;
}


void TvxRegExpr::ErrorAt(const TvxLexem& lexem, String text) {
  AddRegExprError(errors_, std::move(text), lexem.Line, lexem.Char);
}

// Every state made is counted against the limit before it is made.
void TvxRegExpr::Spend(int64_t states) {
  spentStates_ += states;
  if (spentStates_ > vxRegExprMaxStates) throw TvxRegExprTooComplex();
}

// An item of that nesting placed in the alternative being parsed.
void TvxRegExpr::CheckNesting(int64_t nesting) const {
  if (depth_ + nesting > vxRegExprMaxNesting) throw TvxRegExprTooComplex();
}


void TvxRegExpr::AppendSimple(TvxRegExprParserAlt& alt, std::unique_ptr<TvxRegExprItem> item) {
  Spend(1);
  alt.Items.push_back(
      std::make_unique<TvxRegExprParserSimpleItem>(std::make_unique<TvxRegExprSimpleState>(std::move(item)),
                                                   std::make_unique<TvxRegExprSimpleQuantifier>()));
}

std::unique_ptr<TvxRegExprParserItem> TvxRegExpr::CopyOf(const TvxRegExprParserItem& item) {
  Spend(item.StateCount());
  return item.CopyParseItem();
}


TvxRegExprAltEnd TvxRegExpr::ParseAlternative(TvxRegExprParserAlt& alt, bool inGroup) {
  if (AtLexemEnd()) {
    AddRegExprError(errors_, RegExprMessage(svxRegExprCantCreateEmptyAlt), 0, 0);
    return TvxRegExprAltEnd::Last;
  }
  if (IsOperator(PeekLexem(), '|')) {
    ErrorAt(NextLexem(), RegExprMessage(svxRegExprCantCreateEmptyAlt));
    return TvxRegExprAltEnd::More;
  }
  if (inGroup && IsOperator(PeekLexem(), ')')) {
    ErrorAt(NextLexem(), RegExprMessage(svxRegExprCantCreateEmptyBlock));
    return TvxRegExprAltEnd::GroupEnd;
  }
  while (!AtLexemEnd()) {
    const TvxLexem& lexem = NextLexem();
    switch (lexem.Kind) {
      case lkLiteral: AppendSimple(alt, std::make_unique<TvxRegExprSymbol>(lexem.Text[0])); break;
      case lkAnyChar: AppendSimple(alt, std::make_unique<TvxRegExprAll>()); break;
      case lkWordChar:
      case lkNotWordChar: AppendSimple(alt, std::make_unique<TvxRegExprIdLetter>(lexem.Kind == lkNotWordChar)); break;
      case lkDigit:
      case lkNotDigit: AppendSimple(alt, std::make_unique<TvxRegExprDigit>(lexem.Kind == lkNotDigit)); break;
      case lkBlank:
      case lkNotBlank: AppendSimple(alt, std::make_unique<TvxRegExprSpace>(lexem.Kind == lkNotBlank)); break;
      case lkDateSeparator: AppendSimple(alt, std::make_unique<TvxRegExprDateSeparator>()); break;
      case lkTimeSeparator: AppendSimple(alt, std::make_unique<TvxRegExprTimeSeparator>()); break;
      case lkInteger: ErrorAt(lexem, RegExprMessage(svxRegExprIllegalIntegerValue)); break;
      case lkGroupReference: ParseReference(alt, lexem); break;
      default:
        switch (lexem.Text[0]) {
          case '(': ParseGroup(alt); break;
          case ')':
            if (inGroup) return TvxRegExprAltEnd::GroupEnd;
            ErrorAt(lexem, RegExprMessage(svxRegExprIllegalSymbol, lexem.Text));
            break;
          case '|': return TvxRegExprAltEnd::More;
          case '*':
            ParseRepeat(alt, lexem, std::make_unique<TvxRegExprStarQuantifier>(), svxRegExprCantUseStarQuantifier);
            break;
          case '+':
            ParseRepeat(alt, lexem, std::make_unique<TvxRegExprPlusQuantifier>(), svxRegExprCantUsePlusQuantifier);
            break;
          case '?':
            if (!Previous(alt))
              ErrorAt(lexem, RegExprMessage(svxRegExprIllegalQuantifier, lexem.Text));
            else
              ApplyQuantifier(alt, std::make_unique<TvxRegExprQuestionQuantifier>());
            break;
          case '{': ParseCount(alt, lexem); break;
          case '[': ParseCharSet(alt); break;
          case '-':
          case ']':
          case '}': ErrorAt(lexem, RegExprMessage(svxRegExprIllegalSymbol, lexem.Text)); break;
          default: break;  // a comma or a caret left by a malformed count
        }
    }
  }
  return TvxRegExprAltEnd::Last;
}

void TvxRegExpr::ParseRepeat(TvxRegExprParserAlt& alt, const TvxLexem& lexem,
                             std::unique_ptr<TvxRegExprQuantifier> quantifier, const TvdResourceString& cantUse) {
  const TvxRegExprParserItem* previous = Previous(alt);
  if (!previous)
    ErrorAt(lexem, RegExprMessage(svxRegExprIllegalQuantifier, lexem.Text));
  else if (previous->CanMatchEmpty())
    ErrorAt(lexem, RegExprMessage(cantUse));
  else
    ApplyQuantifier(alt, std::move(quantifier));
}

// A plain item takes the quantifier; a quantified one is wrapped in a new,
// unnumbered group that takes it.
void TvxRegExpr::ApplyQuantifier(TvxRegExprParserAlt& alt, std::unique_ptr<TvxRegExprQuantifier> quantifier) {
  std::unique_ptr<TvxRegExprParserItem>& previous = alt.Items.back();
  if (previous->Quantifier().IsPlain()) return previous->ReplaceQuantifier(std::move(quantifier));
  CheckNesting(previous->Nesting() + 1);
  Spend(2);
  auto group = NewGroup(std::move(quantifier));
  group->Alts[0]->Items.push_back(std::move(previous));
  previous = std::move(group);
}

void TvxRegExpr::ParseReference(TvxRegExprParserAlt& alt, const TvxLexem& lexem) {
  const size_t number = size_t(lexem.Text[0] - '0');
  if (number > groups_.size()) return ErrorAt(lexem, RegExprMessage(svxRegExprTooBigReferenceNumber));
  const TvxRegExprParserBlockItem& group = *groups_[number - 1];
  CheckNesting(group.Nesting());
  alt.Items.push_back(CopyOf(group));
}

// Groups are numbered by their opening parentheses, so a group enters the
// list before the groups inside it.
void TvxRegExpr::ParseGroup(TvxRegExprParserAlt& alt) {
  CheckNesting(1);
  Spend(2);
  auto group = std::make_unique<TvxRegExprParserBlockItem>(std::make_unique<TvxRegExprSimpleQuantifier>());
  groups_.push_back(group.get());
  ++depth_;
  TvxRegExprAltEnd end;
  do {
    group->Alts.push_back(std::make_unique<TvxRegExprParserAlt>());
    end = ParseAlternative(*group->Alts.back(), true);
  } while (end == TvxRegExprAltEnd::More);
  --depth_;
  alt.Items.push_back(std::move(group));
}


// After the opening bracket. The scanner has made sure that a closing
// bracket ends the set.
void TvxRegExpr::ParseCharSet(TvxRegExprParserAlt& alt) {
  if (AtLexemEnd()) return;
  const TvxLexem* current = &NextLexem();
  const bool inverse = IsOperator(*current, '^');
  if (inverse) {
    if (AtLexemEnd()) return;
    current = &NextLexem();
  }
  if (IsOperator(*current, ']')) return ErrorAt(*current, RegExprMessage(svxRegExprCantCreateEmptyEnum));
  auto set = std::make_unique<TvxRegExprUserEnumeration>(inverse);
  while (!IsOperator(*current, ']')) {
    if (AtLexemEnd()) return;
    if (IsOperator(PeekLexem(), '-')) {
      NextLexem();
      if (AtLexemEnd()) return;
      const TvxLexem& high = NextLexem();
      if (uint8_t(current->Text[0]) < uint8_t(high.Text[0]))
        set->Add(std::make_unique<TvxRegExprSubrange>(current->Text[0], high.Text[0]));
      else
        ErrorAt(high, RegExprMessage(svxRegExprSubrangeOrder));
      if (AtLexemEnd()) return;
      current = &NextLexem();
      while (IsOperator(*current, '-')) {
        ErrorAt(*current, RegExprMessage(svxRegExprIllegalSymbol, current->Text));
        if (AtLexemEnd()) return;
        current = &NextLexem();
      }
    } else {
      set->Add(SetMember(*current));
      current = &NextLexem();
    }
  }
  AppendSimple(alt, std::move(set));
}

// n, n to m, or n or more (m < 0) after the opening brace; false after
// reporting a malformed count at the lexem read last.
bool TvxRegExpr::ParseCountBounds(int64_t& n, int64_t& m) {
  auto malformed = [this] {
    ErrorAt(*lastLexem_, RegExprMessage(svxRegExprIncorrectParameterQuantifier));
    return false;
  };
  if (AtLexemEnd() || NextLexem().Kind != lkInteger) return malformed();
  n = RegExprCountValue(lastLexem_->Text);
  if (AtLexemEnd()) return malformed();
  if (IsOperator(NextLexem(), '}')) {
    m = n;
    return true;
  }
  if (!IsOperator(*lastLexem_, ',') || AtLexemEnd()) return malformed();
  if (IsOperator(NextLexem(), '}')) {
    m = -1;
    return true;
  }
  if (lastLexem_->Kind != lkInteger) return malformed();
  m = RegExprCountValue(lastLexem_->Text);
  if (m < n || AtLexemEnd() || !IsOperator(NextLexem(), '}')) return malformed();
  return true;
}

void TvxRegExpr::ParseCount(TvxRegExprParserAlt& alt, const TvxLexem& brace) {
  if (!Previous(alt)) return ErrorAt(brace, RegExprMessage(svxRegExprIncorrectParameterQuantifier));
  int64_t n = 0, m = 0;
  if (ParseCountBounds(n, m)) ExpandCount(alt, brace, n, m);
}

// X{n,m} becomes a group of n copies of X, then X* for an open count, or
// for m > n a chain of m - n optional copies: X{2,5} is X X (X (X (X)?)?)?.
// X itself leaves the tree but stays alive, so that a reference to it
// copies the group as it was written.
void TvxRegExpr::ExpandCount(TvxRegExprParserAlt& alt, const TvxLexem& brace, int64_t n, int64_t m) {
  std::unique_ptr<TvxRegExprParserItem>& slot = alt.Items.back();
  const TvxRegExprParserItem& x = *slot;
  if (x.IsOptional()) return ErrorAt(brace, RegExprMessage(svxRegExprCantUseParameterQuantifier));
  const int64_t chain = m < 0 ? 0 : m - n;
  CheckNesting(1 + x.Nesting() + std::max<int64_t>(chain - 1, 0));
  const int64_t copies = n + (m < 0 ? 1 : chain);
  Spend(2 + copies * x.StateCount() + 2 * std::max<int64_t>(chain - 1, 0));

  auto group = NewGroup(std::make_unique<TvxRegExprSimpleQuantifier>());
  TvxRegExprParserItems& items = group->Alts[0]->Items;
  for (int64_t i = 0; i < n; ++i) items.push_back(x.CopyParseItem());
  if (m < 0) {
    items.push_back(x.CopyParseItem());
    items.back()->ReplaceQuantifier(std::make_unique<TvxRegExprStarQuantifier>());
  } else if (chain > 0) {
    std::unique_ptr<TvxRegExprParserItem> tail = x.CopyParseItem();
    tail->ReplaceQuantifier(std::make_unique<TvxRegExprQuestionQuantifier>());
    for (int64_t k = 2; k <= chain; ++k) {
      auto link = NewGroup(std::make_unique<TvxRegExprQuestionQuantifier>());
      link->Alts[0]->Items.push_back(x.CopyParseItem());
      link->Alts[0]->Items.push_back(std::move(tail));
      tail = std::move(link);
    }
    items.push_back(std::move(tail));
  }
  retired_.push_back(std::move(slot));
  slot = std::move(group);
}

bool vxIsBlankMask(std::string_view text) { return std::all_of(text.begin(), text.end(), IsRegExprBlank); }

// --- Engine ----------------------------------------------------------------------------------

TvxRegExpr::TvxRegExpr() = default;
TvxRegExpr::~TvxRegExpr() = default;

void TvxRegExpr::Reset() {
  source_.reset();
  errors_.clear();
  lexems_.clear();
  lexemIndex_ = 0;
  lastLexem_ = nullptr;
  groups_.clear();
  retired_.clear();
  depth_ = 0;
  spentStates_ = 0;
  automaton_.reset();
  scanSource_ = {};
  scanIndex_ = 0;
  line_ = 1;
  column_ = 0;
  compiled_ = false;
}

void TvxRegExpr::Fail() { throw EvxRegExprError(errors_); }

void TvxRegExpr::BuildFromSource(TStream* source) {
  // Copied before the reset: the stream may be this engine's own.
  auto copy = std::make_unique<TStringStream>();
  if (source) copy->CopyFrom(*source, 0);
  Reset();
  if (!source) {
    AddRegExprError(errors_, RegExprMessage(svxRegExprNotAssignedSourceStream), 0, 0);
    Fail();
  }
  source_ = std::move(copy);
  const String text = source_->DataString();
  if (vxIsBlankMask(text)) {
    AddRegExprError(errors_, RegExprMessage(svxRegExprEmptySourceStream), 0, 0);
    Fail();
  }
  scanSource_ = text;
  ScanSource();
  scanSource_ = {};
  if (!errors_.empty()) Fail();
  ParseAndBuild();
  if (!errors_.empty()) Fail();
  compiled_ = true;
  if (autoComplete_) automaton_->InsertFixedChars();
}

TStream* TvxRegExpr::GetSourceStream() {
  if (!compiled_) return nullptr;
  source_->SetPosition(0);
  return source_.get();
}

void TvxRegExpr::SetAutoComplete(bool value) {
  autoComplete_ = value;
  if (value && compiled_) automaton_->InsertFixedChars();
}

void TvxRegExpr::CheckReady() const {
  if (!compiled_) throw EvxEditError(vxFetchResString(svxRegExprNotCompiled));
}

bool TvxRegExpr::FeedChar(char& c) {
  CheckReady();
  if (!automaton_->Advance(c, CaseInsensitive)) return false;
  if (autoComplete_) automaton_->InsertFixedChars();
  return true;
}

String TvxRegExpr::FeedText(std::string_view text) {
  CheckReady();
  String accepted;
  for (const char typed : text) {
    char c = typed;
    if (automaton_->Advance(c, CaseInsensitive)) accepted += typed;
  }
  return accepted;
}

bool TvxRegExpr::StepBack() {
  CheckReady();
  if (autoComplete_) automaton_->RemoveFixedChars();
  return automaton_->Retreat();
}

void TvxRegExpr::Restart() {
  CheckReady();
  automaton_->ResetToStart();
}

bool TvxRegExpr::IsComplete() const {
  CheckReady();
  return automaton_->IsFinal();
}

bool TvxRegExpr::IsAtBeginning() const {
  CheckReady();
  return automaton_->IsAtStart();
}
