// Placement of a scene object (local position, rotation, scale) and the object hierarchy.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {

class Transform final : public Component {
 public:
  // Local placement, relative to the parent.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  /// Euler angles in degrees, each in [0, 360).
  Vec3 LocalEulerAngles() const { return localRotation_.ToEuler(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  // World placement.
  Vec3 Position() const;
  void SetPosition(Vec3 p);
  Quat Rotation() const;
  void SetRotation(Quat q);
  void SetPositionAndRotation(Vec3 p, Quat q);
  /// The accumulated scale of the hierarchy (exact without rotated, non-uniform parents).
  Vec3 LossyScale() const;
  /// The local y axis in world space.
  Vec3 Up() const { return Rotation().Rotate({0, 1, 0}); }
  Vec3 Right() const { return Rotation().Rotate({1, 0, 0}); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // Hierarchy.
  Transform* Parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world placement is kept, else the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t ChildCount() const { return children_.size(); }
  Transform* GetChild(size_t i) const { return children_.at(i); }
  const std::vector<Transform*>& Children() const { return children_; }
  /// Moves this object to the first place among its siblings.
  void SetAsFirstSibling();
  size_t SiblingIndex() const;
  bool IsChildOf(const Transform* ancestor) const;
  Transform* Find(const std::string& childName) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Component;

  struct Affine {
    float m[3][3];  // linear part, column vectors scaled
    Vec3 t;
    Vec3 Apply(Vec3 v) const;
    Affine Inverse() const;
    Affine operator*(const Affine& o) const;
  };

  void MarkDirty();
  void Refresh() const;
  const Affine& World() const;
  // The inverse of World(), kept until the placement changes.
  const Affine& WorldInverse() const;
  void LocalLinearChanged();

  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  int watchers_ = 0;  // components of the object that follow its placement

  // Most objects are neither turned nor scaled: their world placement is the parent's shifted, without
  // matrix products or quaternions.
  bool localLinearIdentity_ = true;
  mutable bool localLinearDirty_ = false;
  mutable float localLinear_[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  mutable bool dirty_ = true;
  mutable bool inverseValid_ = false;
  // A child refreshed since this transform last marked its children: only then is there a child to mark.
  mutable bool anyChildClean_ = false;
  mutable bool worldLinearIdentity_ = true;
  mutable Affine world_{};
  mutable Affine worldInverse_{};
  mutable Quat worldRotation_{};
  mutable Vec3 lossyScale_{1, 1, 1};
};

}  // namespace engine
