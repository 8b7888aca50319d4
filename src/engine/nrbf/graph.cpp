/*
 * Finds objects by id and checks that the links of a graph are sound. Lookups use an index built
 * lazily: adding or editing objects clears indexed_, and the next Find or Duplicate rebuilds it as
 * a direct table or as sorted pairs. CheckLinks looks for duplicate ids, a missing root and
 * unresolved links in that order, and searches for cycles last, because FindCycle uses the result
 * of each lookup without testing it.
 */
#include "engine/nrbf/graph.h"

#include <algorithm>

namespace vornik::nrbf {
namespace {

// The values an object holds, in order; nullptr for a string.
const ValueList* ValuesOf(const Object& object) {
  if (auto* c = object.AsClass()) return &c->values;
  if (auto* a = object.AsArray()) return &a->elements;
  return nullptr;
}

std::string At(bool withOffsets, std::size_t offset) {
  return withOffsets ? "offset " + std::to_string(offset) + ": " : "";
}

}  // namespace

int ClassLayout::Find(std::string_view memberName) const {
  auto it = std::find(memberNames.begin(), memberNames.end(), memberName);
  return it == memberNames.end() ? -1 : static_cast<int>(it - memberNames.begin());
}

const Value* ClassObject::Find(std::string_view memberName) const {
  int i = layout->Find(memberName);
  // The size test covers an object that holds fewer values than its layout has names.
  return i < 0 || std::size_t(i) >= values.size() ? nullptr : &values[i];
}

const MemberType* ClassObject::TypeOf(std::string_view memberName) const {
  int i = layout->Find(memberName);
  return i < 0 || std::size_t(i) >= layout->memberTypes.size() ? nullptr : &layout->memberTypes[i];
}

Graph::Graph() : pool_(std::make_unique<std::pmr::monotonic_buffer_resource>()) {}

// The resource requires an initial size above zero, so a hint of 0 is raised to 64.
Graph::Graph(std::size_t poolBytes)
    : pool_(std::make_unique<std::pmr::monotonic_buffer_resource>(std::max<std::size_t>(
          poolBytes, 64))) {}

Graph::Graph(Graph&&) noexcept = default;

Graph& Graph::operator=(Graph&& other) noexcept {
  // Swapping keeps each pool with the lists drawn from it; the old content goes with
  // the temporary.
  Graph old(std::move(other));
  // Moving member by member would free the old pool, which is declared first, while the old
  // objects still had lists to release into it.
  Swap(old);
  return *this;
}

Graph::~Graph() = default;

void Graph::Swap(Graph& other) noexcept {
  std::swap(rootId_, other.rootId_);
  std::swap(nextId_, other.nextId_);
  pool_.swap(other.pool_);
  layouts_.swap(other.layouts_);
  objects_.swap(other.objects_);
  table_.swap(other.table_);
  std::swap(lowestId_, other.lowestId_);
  index_.swap(other.index_);
  // Swapping vectors exchanges whole buffers, so this pointer into objects_ still names the same
  // object afterwards.
  std::swap(duplicate_, other.duplicate_);
  std::swap(indexed_, other.indexed_);
}

const ClassLayout* Graph::AddLayout(ClassLayout layout) {
  // Each layout has its own allocation, so growth of layouts_ moves only the pointers and the
  // addresses held by class objects stay valid.
  layouts_.push_back(std::make_unique<const ClassLayout>(std::move(layout)));
  return layouts_.back().get();
}

void Graph::Index() const {
  constexpr std::uint32_t kNone = UINT32_MAX;
  table_.clear();
  index_.clear();
  duplicate_ = nullptr;
  // Set before the early returns, so an empty graph counts as indexed too; both containers are
  // then empty and a lookup gives nullptr.
  indexed_ = true;
  if (objects_.empty()) return;
  auto [low, high] =
      std::minmax_element(objects_.begin(), objects_.end(),
                          [](const Object& a, const Object& b) { return a.id < b.id; });
  // Computed in 64 bits, since the distance between a very low and a very high id does not fit in
  // 32.
  const std::int64_t span = std::int64_t(high->id) - low->id + 1;
  // Keeps the duplicate that was added earliest. Addresses within objects_ follow insertion order,
  // which matters for the sorted index, where duplicates turn up in id order instead.
  auto later = [&](std::size_t position) {
    const Object* o = &objects_[position];
    if (!duplicate_ || o < duplicate_) duplicate_ = o;
  };
  // Bounds the table by the number of objects. With 10 objects the limit is 36: ids 1 to 10 span
  // 10 and use the table, while ids 1 to 9 and 1000 span 1000 and use the sorted pairs.
  if (span <= 2 * std::int64_t(objects_.size()) + 16) {
    lowestId_ = low->id;
    table_.assign(static_cast<std::size_t>(span), kNone);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      std::uint32_t& slot =
          table_[static_cast<std::size_t>(objects_[i].id - std::int64_t(lowestId_))];
      if (slot == kNone) {
        slot = static_cast<std::uint32_t>(i);
      } else {
        later(i);
      }
    }
    return;
  }
  index_.reserve(objects_.size());
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    index_.emplace_back(objects_[i].id, static_cast<std::uint32_t>(i));
  }
  // Pairs sort by id, then by position, so the first object added leads its equals. Id 7 at
  // positions 2 and 5 gives (7, 2), (7, 5): lookups find position 2, and position 5 is reported as
  // the duplicate.
  std::sort(index_.begin(), index_.end());
  for (std::size_t i = 1; i < index_.size(); ++i) {
    if (index_[i].first == index_[i - 1].first) later(index_[i].second);
  }
}

const Object* Graph::FindSlow(ObjectId id) const {
  if (!indexed_) Index();
  if (!table_.empty()) return FindInTable(id);
  // Position 0 is the lowest possible, so the search lands on the first pair with this id if there
  // is one.
  auto it =
      std::lower_bound(index_.begin(), index_.end(), std::pair<ObjectId, std::uint32_t>(id, 0));
  return it != index_.end() && it->first == id ? &objects_[it->second] : nullptr;
}

const Object* Graph::Duplicate() const {
  if (!indexed_) Index();
  return duplicate_;
}

namespace {

// The first cycle, searched depth-first from each object in turn with an explicit
// stack: a link to an object that is still on the stack closes a cycle. Every link
// resolves (checked before).
Status FindCycle(const Graph& graph, bool withOffsets) {
  const auto& objects = graph.Objects();
  // The links as positions, object by object: links[first[i]] .. links[first[i + 1]].
  std::vector<std::uint32_t> first(objects.size() + 1, 0);
  std::vector<std::uint32_t> links;
  std::vector<const Value*> linkValues;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    first[i] = static_cast<std::uint32_t>(links.size());
    const ValueList* values = ValuesOf(objects[i]);
    if (!values) continue;
    for (const Value& v : *values) {
      if (v.kind != Value::Kind::Object) continue;
      links.push_back(static_cast<std::uint32_t>(graph.Find(v.object) - objects.data()));
      linkValues.push_back(&v);
    }
  }
  // The closing entry lets the last object find the end of its links like the others. Objects with
  // 2, 0 and 1 links give first = 0, 2, 2, 3.
  first[objects.size()] = static_cast<std::uint32_t>(links.size());
  // Open means on the stack, so on the current path; Done means that everything reachable from the
  // object was followed without meeting a cycle, so it need not be entered again.
  enum : std::uint8_t { Unseen, Open, Done };
  std::vector<std::uint8_t> state(objects.size(), Unseen);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> stack;  // object, next link
  for (std::uint32_t start = 0; start < objects.size(); ++start) {
    if (state[start] != Unseen) continue;
    stack.push_back({start, first[start]});
    state[start] = Open;
    while (!stack.empty()) {
      auto& [object, next] = stack.back();
      if (next == first[object + 1]) {
        state[object] = Done;
        stack.pop_back();
        continue;
      }
      // Advance before the push below: push_back may reallocate the stack and invalidate object
      // and next, and the search must resume at the following link when it returns here.
      const std::uint32_t link = next++;
      const std::uint32_t target = links[link];
      if (state[target] == Open) {
        const Value& v = *linkValues[link];
        return Error{At(withOffsets, v.offset) + "reference to object " + std::to_string(v.object) +
                     " makes a cycle"};
      }
      if (state[target] == Unseen) {
        state[target] = Open;
        stack.push_back({target, first[target]});
      }
    }
  }
  return {};
}

}  // namespace

Status CheckLinks(const Graph& graph, bool withOffsets) {
  const auto& objects = graph.Objects();
  // Comes first because Find would quietly resolve a repeated id to the first object that has it.
  if (const Object* twice = graph.Duplicate()) {
    return Error{At(withOffsets, twice->offset) + "object id " + std::to_string(twice->id) +
                 " is used twice"};
  }
  if (!graph.Root()) {
    return Error{At(withOffsets, 1) + "the root object " + std::to_string(graph.RootId()) +
                 " is not in the data"};
  }
  // Every link must resolve (checked in object order, so the first bad one is named).
  // A cycle needs a link to a later object and one to an earlier one (or to itself):
  // when all links point the same way, as in what the reader and the builders make,
  // there is none to search for.
  bool allForward = true, allBackward = true;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const ValueList* values = ValuesOf(objects[i]);
    if (!values) continue;
    for (const Value& v : *values) {
      if (v.kind != Value::Kind::Object) continue;
      const Object* target = graph.Find(v.object);
      if (!target) {
        return Error{At(withOffsets, v.offset) + "reference to object " +
                     std::to_string(v.object) + ", which is not in the data"};
      }
      // Find returns a pointer into objects, so the difference is the target's position.
      const std::size_t position = static_cast<std::size_t>(target - objects.data());
      allForward = allForward && position > i;
      allBackward = allBackward && position < i;
    }
  }
  // Links in both directions make a cycle possible, not certain: 0 to 2 and 2 to 1 clears both
  // flags, and the search then finds none. A graph without links leaves both set and passes here.
  if (allForward || allBackward) return {};
  return FindCycle(graph, withOffsets);
}

}  // namespace vornik::nrbf
