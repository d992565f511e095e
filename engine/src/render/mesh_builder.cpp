#include "mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

Vec2 Perp(Vec2 v) {
  return {-v.y, v.x};
}

uint8_t Byte(float v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.f));
}

// Segments for a curve of the given length in pixels: about 3 pixels each.
int Segments(float pixels, int lo, int hi) {
  if (!(pixels > 0)) return lo;
  // Clamped as a float first: a huge size must not overflow the conversion.
  float n = std::ceil(std::min(pixels / 3.f, static_cast<float>(hi)));
  return std::clamp(static_cast<int>(n), lo, hi);
}

// The nearest point where a ray from the origin along dir leaves the polygon.
Vec2 RayExit(const std::vector<Vec2>& poly, Vec2 dir) {
  float best = -1;
  for (size_t i = 0; i < poly.size(); ++i) {
    Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    Vec2 e = q - p;
    float den = Cross(dir, e);
    if (std::fabs(den) < 1e-9f) continue;
    float t = Cross(p, e) / den;
    float s = Cross(p, dir) / den;
    if (t > 0 && s >= -1e-5f && s <= 1 + 1e-5f && (best < 0 || t < best)) best = t;
  }
  return best < 0 ? Vec2{} : dir * best;
}

float Wrap360(float deg) {
  float r = std::fmod(deg, 360.f);
  return r < 0 ? r + 360.f : r;
}

}  // namespace

Color32 MeshBuilder::ToColor32(Color c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

Color32 MeshBuilder::Multiply(Color a, Color b) {
  return ToColor32({a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a});
}

DrawMesh MeshBuilder::Fan(Vec2 center, const std::vector<Vec2>& chain, bool closed, Color32 color,
                          float feather, const TextureRef& texture, Vec2 centerUv,
                          const std::vector<Vec2>& chainUv) {
  DrawMesh m;
  m.texture = texture;
  size_t n = chain.size();
  if (n < 2 || (closed && n < 3)) return m;
  bool uv = chainUv.size() == n;
  if (feather <= 0 && closed && n == 4) {
    // A quadrilateral (a text run, an image, a panel) is two triangles on its first diagonal: the same
    // pixels, and a rectangle that renderers may copy as one.
    for (size_t i = 0; i < n; ++i) m.vertices.push_back({chain[i], color, uv ? chainUv[i] : Vec2{}});
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
  }
  m.vertices.push_back({center, color, centerUv});
  if (feather <= 0) {
    for (size_t i = 0; i < n; ++i) m.vertices.push_back({chain[i], color, uv ? chainUv[i] : Vec2{}});
    size_t edges = closed ? n : n - 1;
    for (size_t i = 0; i < edges; ++i) {
      m.indices.insert(m.indices.end(), {0, static_cast<int>(1 + i), static_cast<int>(1 + (i + 1) % n)});
    }
    return m;
  }
  // Per boundary point an inner vertex (full colour) and an outer one (transparent), half the feather either
  // side of the outline, along the mean outward normal of its edges.
  Color32 clear = color;
  clear.a = 0;
  auto outward = [&](Vec2 a, Vec2 b) {
    Vec2 nrm = Perp(b - a).Normalized();
    if (Dot(nrm, (a + b) * 0.5f - center) < 0) nrm = -nrm;
    return nrm;
  };
  for (size_t i = 0; i < n; ++i) {
    Vec2 nrm{};
    bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
    if (hasPrev) nrm += outward(chain[(i + n - 1) % n], chain[i]);
    if (hasNext) nrm += outward(chain[i], chain[(i + 1) % n]);
    nrm = nrm.Normalized();
    Vec2 t = uv ? chainUv[i] : Vec2{};
    m.vertices.push_back({chain[i] - nrm * (feather * 0.5f), color, t});
    m.vertices.push_back({chain[i] + nrm * (feather * 0.5f), clear, t});
  }
  size_t edges = closed ? n : n - 1;
  for (size_t i = 0; i < edges; ++i) {
    int in0 = static_cast<int>(1 + 2 * i), out0 = in0 + 1;
    int in1 = static_cast<int>(1 + 2 * ((i + 1) % n)), out1 = in1 + 1;
    m.indices.insert(m.indices.end(), {0, in0, in1, in0, out0, out1, in0, out1, in1});
  }
  return m;
}

DrawMesh MeshBuilder::Polyline(const std::vector<Vec2>& points, float width, Color32 color) {
  DrawMesh m;
  std::vector<Vec2> pts;
  for (Vec2 p : points) {
    if (pts.empty() || Distance(pts.back(), p) > 1e-4f) pts.push_back(p);
  }
  if (pts.size() < 2 || !(width > 0)) return m;
  // Thin lines keep one pixel of coverage and fade instead.
  float half = std::max(width, 1.f) * 0.5f;
  if (width < 1.f) color.a = static_cast<uint8_t>(color.a * width);
  Color32 clear = color;
  clear.a = 0;
  const float inner = std::max(half - 0.5f, 0.f), outer = half + 0.5f;
  size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 dirIn = i > 0 ? (pts[i] - pts[i - 1]).Normalized() : (pts[1] - pts[0]).Normalized();
    Vec2 dirOut = i + 1 < n ? (pts[i + 1] - pts[i]).Normalized() : dirIn;
    Vec2 nrm = Perp(dirIn + dirOut).Normalized();
    if (nrm.SqrLength() < 0.5f) nrm = Perp(dirIn);
    // The mitre lengthens the offset at a bend, up to twice the half width.
    float cosHalf = std::max(Dot(nrm, Perp(dirIn)), 0.5f);
    Vec2 o = nrm / cosHalf;
    m.vertices.push_back({pts[i] + o * outer, clear, {}});
    m.vertices.push_back({pts[i] + o * inner, color, {}});
    m.vertices.push_back({pts[i] - o * inner, color, {}});
    m.vertices.push_back({pts[i] - o * outer, clear, {}});
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    int a = static_cast<int>(4 * i), b = a + 4;
    for (int k = 0; k < 3; ++k) {
      m.indices.insert(m.indices.end(), {a + k, b + k, b + k + 1, a + k, b + k + 1, a + k + 1});
    }
  }
  return m;
}

std::vector<Vec2> MeshBuilder::RectOutline(Vec2 min, Vec2 size) {
  return {min, {min.x + size.x, min.y}, min + size, {min.x, min.y + size.y}};
}

std::vector<Vec2> MeshBuilder::EllipseOutline(Vec2 min, Vec2 size, float pixelsPerUnit) {
  Vec2 c = min + size * 0.5f;
  float rx = size.x * 0.5f, ry = size.y * 0.5f;
  int n = Segments(2 * kPi * std::max(std::fabs(rx), std::fabs(ry)) * pixelsPerUnit, 12, 360);
  std::vector<Vec2> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return out;
}

std::vector<Vec2> MeshBuilder::RoundedRectOutline(Vec2 min, Vec2 size, float pixelsPerUnit) {
  float w = std::fabs(size.x), h = std::fabs(size.y);
  float r = 0.2f * std::min(w, h);
  int seg = Segments(0.5f * kPi * r * pixelsPerUnit, 2, 32);
  Vec2 lo{std::min(min.x, min.x + size.x), std::min(min.y, min.y + size.y)};
  Vec2 hi{lo.x + w, lo.y + h};
  const Vec2 centers[4] = {
      {hi.x - r, lo.y + r}, {hi.x - r, hi.y - r}, {lo.x + r, hi.y - r}, {lo.x + r, lo.y + r}};
  std::vector<Vec2> out;
  for (int corner = 0; corner < 4; ++corner) {
    float start = -0.5f * kPi + 0.5f * kPi * static_cast<float>(corner);
    for (int i = 0; i <= seg; ++i) {
      float a = start + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(seg);
      out.push_back({centers[corner].x + r * std::cos(a), centers[corner].y + r * std::sin(a)});
    }
  }
  return out;
}

std::vector<Vec2> MeshBuilder::ClipHalfPlane(const std::vector<Vec2>& poly, Vec2 normal, float limit) {
  std::vector<Vec2> out;
  size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 p = poly[i], q = poly[(i + 1) % n];
    float dp = Dot(p, normal) - limit, dq = Dot(q, normal) - limit;
    if (dp <= 0) out.push_back(p);
    if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) out.push_back(p + (q - p) * (dp / (dp - dq)));
  }
  return out;
}

std::vector<Vec2> MeshBuilder::Fill(const std::vector<Vec2>& outline, Vec2 min, Vec2 size,
                                    Image::FillMethod method, int origin, bool clockwise, float amount,
                                    bool& closed, Vec2& center) {
  closed = true;
  center = min + size * 0.5f;
  if (!(amount > 0) || outline.size() < 3) return {};
  amount = std::min(amount, 1.f);
  if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical) {
    bool horizontal = method == Image::FillMethod::Horizontal;
    float lo = horizontal ? min.x : min.y, extent = horizontal ? size.x : size.y;
    Vec2 axis = horizontal ? Vec2{1, 0} : Vec2{0, 1};
    // Origin 0 fills from the low side (left, bottom), 1 from the high side.
    auto poly = origin == 1 ? ClipHalfPlane(outline, -axis, -(lo + extent * (1 - amount)))
                            : ClipHalfPlane(outline, axis, lo + extent * amount);
    if (poly.size() < 3) return {};
    Vec2 sum{};
    for (Vec2 p : poly) sum += p;
    center = sum / static_cast<float>(poly.size());
    return poly;
  }
  if (amount >= 1) return outline;
  // Radial: angles are taken in the rectangle's normalised square, so an eighth reaches a corner.
  Vec2 half{size.x * 0.5f, size.y * 0.5f};
  if (std::fabs(half.x) < 1e-9f || std::fabs(half.y) < 1e-9f) return {};
  std::vector<Vec2> norm;
  norm.reserve(outline.size());
  for (Vec2 p : outline) norm.push_back({(p.x - center.x) / half.x, (p.y - center.y) / half.y});
  const float startAngles[4] = {-90, 0, 90, 180};
  float start = startAngles[std::clamp(origin, 0, 3)];
  float sweep = 360.f * amount;
  float sign = clockwise ? -1.f : 1.f;
  auto along = [&](float deg) {
    float rad = deg * kDeg2Rad;
    return RayExit(norm, {std::cos(rad), std::sin(rad)});
  };
  std::vector<std::pair<float, Vec2>> inside;
  for (Vec2 p : norm) {
    float a = std::atan2(p.y, p.x) * kRad2Deg;
    float offset = Wrap360((a - start) * sign);
    if (offset > 1e-3f && offset < sweep - 1e-3f) inside.emplace_back(offset, p);
  }
  std::sort(inside.begin(), inside.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<Vec2> chain{along(start)};
  for (const auto& [offset, p] : inside) chain.push_back(p);
  chain.push_back(along(start + sign * sweep));
  for (Vec2& p : chain) p = {center.x + p.x * half.x, center.y + p.y * half.y};
  closed = false;
  return chain;
}

}  // namespace engine
