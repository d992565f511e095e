// Tessellation of what the renderer draws: fans with smooth (feathered) edges, textured polygons, mitred
// polylines, and the clipping of shapes by a fill amount. Points are screen pixels unless said otherwise.
#pragma once

#include <vector>

#include "draw_list.h"
#include "engine/ui/ui.h"

namespace engine {

class MeshBuilder {
 public:
  /// Triangles from the centre to a chain of boundary points (a closed polygon or an open arc of one,
  /// star-shaped about the centre); with feather > 0 the chain's edges fade out over that many pixels. A
  /// closed chain of four points without feather is two triangles on its first diagonal instead.
  static DrawMesh Fan(Vec2 center, const std::vector<Vec2>& chain, bool closed, Color32 color, float feather,
                      const TextureRef& texture = {}, Vec2 centerUv = {},
                      const std::vector<Vec2>& chainUv = {});
  /// A polyline of the given width with feathered sides and mitred joins.
  static DrawMesh Polyline(const std::vector<Vec2>& points, float width, Color32 color);

  /// Local outlines (counterclockwise) of the built-in shapes inscribed in a rectangle; pixelsPerUnit picks
  /// the number of segments.
  static std::vector<Vec2> EllipseOutline(Vec2 min, Vec2 size, float pixelsPerUnit);
  static std::vector<Vec2> RoundedRectOutline(Vec2 min, Vec2 size, float pixelsPerUnit);
  static std::vector<Vec2> RectOutline(Vec2 min, Vec2 size);

  /// The part of a convex outline inside rectangle (min, size) that a fill amount shows. Returns the chain
  /// and whether it is closed; the centre for the fan goes to center.
  static std::vector<Vec2> Fill(const std::vector<Vec2>& outline, Vec2 min, Vec2 size,
                                Image::FillMethod method, int origin, bool clockwise, float amount,
                                bool& closed, Vec2& center);
  /// Clips a convex polygon to the half-plane dot(p, normal) <= limit.
  static std::vector<Vec2> ClipHalfPlane(const std::vector<Vec2>& poly, Vec2 normal, float limit);

  static Color32 ToColor32(Color c);
  static Color32 Multiply(Color a, Color b);
};

}  // namespace engine
