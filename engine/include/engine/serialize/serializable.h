// The base of registered plain classes; data records derive from it without pulling in the reader.
#pragma once

namespace engine {

/// The base of registered plain classes that fields may hold polymorphically.
class Serializable {
 public:
  virtual ~Serializable() = default;
};

}  // namespace engine
