// The base of authored data loaded by address, and the error that refuses bad content. No JSON here: sprites,
// clips and the tables' own headers need only this.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

class GameObject;

/// Authored data loaded by address: tables, sprites, clips, prefab templates.
class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& Address() const { return address_; }
  void SetAddress(std::string address) { address_ = std::move(address); }
  /// The root object of a prefab template; nullptr for other assets.
  virtual GameObject* TemplateRoot() const { return nullptr; }
  /// Runs once a data asset has been read: fix-ups and checks of the content; throw ContentError to refuse
  /// it.
  virtual void OnLoaded() {}

 private:
  std::string address_;
};

/// Bad content; the message names the place.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
