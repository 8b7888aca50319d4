#include "engine/nrbf/graph.h"

#include <algorithm>

namespace vornik::nrbf {
namespace {

// The values an object holds, in order.
template <class F>
void ForEachValue(const Object& object, F&& f) {
  if (auto* c = object.AsClass()) {
    for (const Value& v : c->values) f(v);
  } else if (auto* a = object.AsArray()) {
    for (const Value& v : a->elements) f(v);
  }
}

const Value* LinkAt(const Object& object, std::size_t i) {
  if (auto* c = object.AsClass()) return i < c->values.size() ? &c->values[i] : nullptr;
  if (auto* a = object.AsArray()) return i < a->elements.size() ? &a->elements[i] : nullptr;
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
  return i < 0 || std::size_t(i) >= values.size() ? nullptr : &values[i];
}

const MemberType* ClassObject::TypeOf(std::string_view memberName) const {
  int i = layout->Find(memberName);
  return i < 0 || std::size_t(i) >= layout->memberTypes.size() ? nullptr : &layout->memberTypes[i];
}

ObjectId Graph::Add(std::variant<ClassObject, StringObject, ArrayObject> body) {
  ObjectId id = nextId_;
  Insert(Object{id, 0, std::move(body)});
  return id;
}

bool Graph::Insert(Object object) {
  if (!index_.emplace(object.id, objects_.size()).second) return false;
  if (object.id >= nextId_ && object.id < INT32_MAX) nextId_ = object.id + 1;
  objects_.push_back(std::move(object));
  return true;
}

const Object* Graph::Find(ObjectId id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &objects_[it->second];
}

Status CheckLinks(const Graph& graph, bool withOffsets) {
  const auto& objects = graph.Objects();
  if (!graph.Root()) {
    return Error{At(withOffsets, 1) + "the root object " + std::to_string(graph.RootId()) +
                 " is not in the data"};
  }
  // Every link resolves, and each object's position in the list is known.
  std::unordered_map<ObjectId, std::size_t> position;
  for (std::size_t i = 0; i < objects.size(); ++i) position.emplace(objects[i].id, i);
  std::string dangling;
  for (const Object& o : objects) {
    ForEachValue(o, [&](const Value& v) {
      if (dangling.empty() && v.kind == Value::Kind::Object && !position.count(v.object)) {
        dangling = At(withOffsets, v.offset) + "reference to object " + std::to_string(v.object) +
                   ", which is not in the data";
      }
    });
    if (!dangling.empty()) return Error{dangling};
  }
  // Depth-first search with an explicit stack: a link to an object that is still on
  // the stack closes a cycle.
  enum : std::uint8_t { Unseen, Open, Done };
  std::vector<std::uint8_t> state(objects.size(), Unseen);
  std::vector<std::pair<std::size_t, std::size_t>> stack;  // object, next link
  for (std::size_t start = 0; start < objects.size(); ++start) {
    if (state[start] != Unseen) continue;
    stack.push_back({start, 0});
    state[start] = Open;
    while (!stack.empty()) {
      auto& [object, next] = stack.back();
      const Value* v = LinkAt(objects[object], next);
      if (!v) {
        state[object] = Done;
        stack.pop_back();
        continue;
      }
      ++next;
      if (v->kind != Value::Kind::Object) continue;
      std::size_t target = position.at(v->object);
      if (state[target] == Open) {
        return Error{At(withOffsets, v->offset) + "reference to object " +
                     std::to_string(v->object) + " makes a cycle"};
      }
      if (state[target] == Unseen) {
        state[target] = Open;
        stack.push_back({target, 0});
      }
    }
  }
  return {};
}

}  // namespace vornik::nrbf
