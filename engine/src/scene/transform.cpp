#include "engine/scene/transform.h"

#include <algorithm>

#include "base/scratch.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

Vec3 Transform::Affine::Apply(Vec3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + t.x,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + t.y,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + t.z};
}

Transform::Affine Transform::Affine::operator*(const Affine& o) const {
  Affine r{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    }
  }
  r.t = Apply(o.t);
  return r;
}

Transform::Affine Transform::Affine::Inverse() const {
  const auto& a = m;
  float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
              a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
              a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  Affine r{};
  if (det == 0.f) {
    // A zero scale cannot be undone; the identity keeps later placements finite.
    r.m[0][0] = r.m[1][1] = r.m[2][2] = 1;
    r.t = -t;
    return r;
  }
  float inv = 1.f / det;
  r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
  r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
  r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
  r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
  r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
  r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
  r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
  r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
  r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
  Vec3 nt{-t.x, -t.y, -t.z};
  r.t = {r.m[0][0] * nt.x + r.m[0][1] * nt.y + r.m[0][2] * nt.z,
         r.m[1][0] * nt.x + r.m[1][1] * nt.y + r.m[1][2] * nt.z,
         r.m[2][0] * nt.x + r.m[2][1] * nt.y + r.m[2][2] * nt.z};
  return r;
}

void Transform::MarkDirty() {
  // A dirty transform's descendants are dirty too, so an already dirty one has nothing left to mark.
  if (dirty_) return;
  dirty_ = true;
  inverseValid_ = false;
  if (watchers_ > 0) {
    for (const auto& c : GetGameObject().Components()) {
      if (c->watchesTransform_) c->OnTransformChanged();
    }
  }
  if (!anyChildClean_) return;
  anyChildClean_ = false;
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::LocalLinearChanged() {
  localLinearIdentity_ = localRotation_ == Quat::Identity() && localScale_ == Vec3::One();
  localLinearDirty_ = true;
  MarkDirty();
}

void Transform::Refresh() const {
  if (!dirty_) return;
  const Affine* parentWorld = parent_ ? &parent_->World() : nullptr;
  const bool parentLinearIdentity = !parent_ || parent_->worldLinearIdentity_;
  if (localLinearIdentity_ && parentLinearIdentity) {
    // Equal to the products below for finite values, up to the sign of a zero.
    world_ = {};
    world_.m[0][0] = world_.m[1][1] = world_.m[2][2] = 1;
    world_.t = parentWorld ? localPosition_ + parentWorld->t : localPosition_;
    worldRotation_ = parent_ ? parent_->worldRotation_ : Quat::Identity();
    lossyScale_ = parent_ ? parent_->lossyScale_ : Vec3::One();
    worldLinearIdentity_ = true;
  } else {
    if (localLinearDirty_) {
      Vec3 ax = localRotation_.Rotate({localScale_.x, 0, 0});
      Vec3 ay = localRotation_.Rotate({0, localScale_.y, 0});
      Vec3 az = localRotation_.Rotate({0, 0, localScale_.z});
      localLinear_[0][0] = ax.x;
      localLinear_[1][0] = ax.y;
      localLinear_[2][0] = ax.z;
      localLinear_[0][1] = ay.x;
      localLinear_[1][1] = ay.y;
      localLinear_[2][1] = ay.z;
      localLinear_[0][2] = az.x;
      localLinear_[1][2] = az.y;
      localLinear_[2][2] = az.z;
      localLinearDirty_ = false;
    }
    Affine local{};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) local.m[i][j] = localLinear_[i][j];
    }
    local.t = localPosition_;
    if (parentWorld) {
      world_ = *parentWorld * local;
      worldRotation_ = parent_->Rotation() * localRotation_;
      lossyScale_ = parent_->LossyScale().Scaled(localScale_);
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
      lossyScale_ = localScale_;
    }
    worldLinearIdentity_ = false;
  }
  dirty_ = false;
  if (parent_) parent_->anyChildClean_ = true;
}

const Transform::Affine& Transform::World() const {
  Refresh();
  return world_;
}

const Transform::Affine& Transform::WorldInverse() const {
  const Affine& world = World();
  if (!inverseValid_) {
    worldInverse_ = world.Inverse();
    inverseValid_ = true;
  }
  return worldInverse_;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = q;
  LocalLinearChanged();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  LocalLinearChanged();
}

Vec3 Transform::Position() const {
  return World().t;
}

Quat Transform::Rotation() const {
  Refresh();
  return worldRotation_;
}

Vec3 Transform::LossyScale() const {
  Refresh();
  return lossyScale_;
}

void Transform::SetPosition(Vec3 p) {
  if (!parent_) {
    localPosition_ = p;
  } else if (const Affine& world = parent_->World(); parent_->worldLinearIdentity_) {
    localPosition_ = p - world.t;
  } else {
    localPosition_ = parent_->WorldInverse().Apply(p);
  }
  MarkDirty();
}

void Transform::SetRotation(Quat q) {
  SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return World().Apply(local);
}
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return WorldInverse().Apply(world);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  GameObject& go = GetGameObject();
  // A transform cannot become its own descendant.
  if (parent && (parent == this || parent->IsChildOf(this))) return;

  Vec3 pos = Position();
  Quat rot = Rotation();
  Vec3 scale = LossyScale();

  Scene& scene = go.GetScene();
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    scene.RemoveRoot(this);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    scene.AddRoot(this);
  }

  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->WorldInverse().Apply(pos);
      localRotation_ = parent_->Rotation().Inverse() * rot;
      Vec3 ps = parent_->LossyScale();
      auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
      localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    } else {
      localPosition_ = pos;
      localRotation_ = rot;
      localScale_ = scale;
    }
  }
  localLinearIdentity_ = localRotation_ == Quat::Identity() && localScale_ == Vec3::One();
  localLinearDirty_ = true;
  // Force the walk below to reach every descendant.
  dirty_ = false;
  anyChildClean_ = true;
  MarkDirty();

  Scratch<GameObject*> flipped;
  go.RefreshActive(*flipped);
  if (!flipped->empty()) {
    if (go.ActiveInHierarchy()) {
      scene.Activated(*flipped);
    } else {
      scene.Deactivated(*flipped);
    }
  }
}

void Transform::SetAsFirstSibling() {
  auto& list = parent_ ? parent_->children_ : GetGameObject().GetScene().roots_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  std::rotate(list.begin(), it, it + 1);
}

size_t Transform::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : GetGameObject().GetScene().roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return static_cast<size_t>(it - list.begin());
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

Transform* Transform::Find(const std::string& childName) const {
  for (Transform* child : children_) {
    if (child->GetGameObject().Name() == childName) return child;
  }
  return nullptr;
}

}  // namespace engine
