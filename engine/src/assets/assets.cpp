#include "engine/assets/assets.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "base/guard.h"
#include "engine/assets/prefab_reader.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "engine/render/render.h"
#include "engine/serialize/json_text.h"
#include "media_decode.h"

#ifndef CV_CONTENT_DIR
#define CV_CONTENT_DIR "content"
#endif

namespace engine {

std::filesystem::path DefaultContentRoot() {
  if (const char* env = std::getenv("CV_CONTENT_DIR"); env && *env) return env;
  return CV_CONTENT_DIR;
}

// ---- Decoding: pure functions of a file's bytes, safe on the worker thread ----

namespace {

struct Decoded {
  std::string address;
  enum class Kind { Json, Image, Sound, Builtin } kind = Kind::Json;
  Json json;
  DecodedImage image;
  DecodedSound sound;
  Sprite::Shape shape = Sprite::Shape::Image;
  std::vector<std::string> deps;
  std::string error;  // empty when decoding succeeded
};

void ScanDeps(const Json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    auto it = j.find("asset");
    if (it != j.end() && it->is_string()) out.insert(it->get<std::string>());
    for (const auto& v : j) ScanDeps(v, out);
  } else if (j.is_array()) {
    for (const auto& v : j) ScanDeps(v, out);
  }
}

bool SafeAddress(const std::string& address) {
  if (address.empty()) return false;
  std::filesystem::path p(address);
  if (p.is_absolute() || p.has_root_name()) return false;
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

std::string Extension(const std::string& address) {
  auto dot = address.find_last_of('.');
  if (dot == std::string::npos) return {};
  std::string ext = address.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// PNG keeps its size in the header chunk: an image too large to hold is refused before it is decoded.
std::string CheckPngSize(const std::vector<uint8_t>& bytes) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return {};
  auto u32 = [&](size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           uint32_t{bytes[at + 3]};
  };
  uint32_t w = u32(16), h = u32(20);
  if (w > AssetCatalog::kMaxImageSide || h > AssetCatalog::kMaxImageSide) {
    return "the image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
           std::to_string(AssetCatalog::kMaxImageSide) + " on a side";
  }
  return {};
}

// Decodes the bytes of the file at the address.
Decoded DecodeBytes(const std::string& address, const std::vector<uint8_t>& bytes) {
  Decoded d;
  d.address = address;
  std::string ext = Extension(address);
  if (ext == "json") {
    d.kind = Decoded::Kind::Json;
    JsonTextError fault;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto json = ParseJsonText(text, {AssetCatalog::kMaxJsonBytes, AssetCatalog::kMaxJsonDepth}, &fault);
    if (!json) {
      d.error = "bad JSON: " + fault.message;
      return d;
    }
    d.json = std::move(*json);
    std::set<std::string> deps;
    ScanDeps(d.json, deps);
    d.deps.assign(deps.begin(), deps.end());
  } else if (ext == "png") {
    d.kind = Decoded::Kind::Image;
    d.error = CheckPngSize(bytes);
    if (d.error.empty() && !DecodeImage(bytes, d.image, d.error) && d.error.empty())
      d.error = "cannot decode image";
  } else if (ext == "wav") {
    d.kind = Decoded::Kind::Sound;
    if (!DecodeWav(bytes, d.sound, d.error) && d.error.empty()) d.error = "cannot decode sound";
  } else {
    d.error = "unknown kind of file";
  }
  return d;
}

Decoded Decode(const std::filesystem::path& root, const std::string& address) {
  Decoded d;
  d.address = address;
  if (address.rfind("builtin:", 0) == 0) {
    d.kind = Decoded::Kind::Builtin;
    std::string shape = address.substr(8);
    if (shape == "circle") {
      d.shape = Sprite::Shape::Circle;
    } else if (shape == "rounded-square") {
      d.shape = Sprite::Shape::RoundedSquare;
    } else {
      d.error = "unknown built-in shape";
    }
    return d;
  }
  if (!SafeAddress(address)) {
    d.error = "address outside the content folder";
    return d;
  }
  std::error_code ec;
  std::filesystem::path path = root / address;
  if (!std::filesystem::is_regular_file(path, ec)) {
    d.error = "file not found";
    return d;
  }
  uintmax_t size = std::filesystem::file_size(path, ec);
  size_t limit = Extension(address) == "json" ? AssetCatalog::kMaxJsonBytes : AssetCatalog::kMaxFileBytes;
  if (ec || size > limit) {
    d.error = ec ? "cannot read the file size: " + ec.message()
                 : "the file has " + std::to_string(size) + " bytes, more than " + std::to_string(limit);
    return d;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    d.error = "file not found";
    return d;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeBytes(address, bytes);
}

// One line per failed load: the requested address, then what failed (a dependency names itself).
std::string FailureLine(const std::string& address, const std::string& error) {
  bool named = error.rfind(address + ": ", 0) == 0;
  return "asset load failed: " + (named ? error : address + ": " + error);
}

std::string Stem(const std::string& address) {
  return std::filesystem::path(address).stem().string();
}

}  // namespace

// ---- The catalog ----

struct AssetRequest::State {
  std::string address;
  std::atomic<float> fraction{0};
  Status status = Status::Loading;
  std::shared_ptr<Asset> result;
  std::vector<std::function<void(std::shared_ptr<Asset>)>> callbacks;
  std::vector<std::function<void(const std::string&)>> failureCallbacks;
  std::string error;              // the error line of a failed load
  std::set<std::string> closure;  // every address the load needs
};

struct AssetCatalog::Impl : std::enable_shared_from_this<AssetCatalog::Impl> {
  explicit Impl(AssetCatalogOptions o) : options(std::move(o)), templates(std::make_unique<Scene>(false)) {
    if (options.contentRoot.empty()) options.contentRoot = DefaultContentRoot();
  }
  ~Impl() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    cv.notify_all();
    if (worker.joinable()) worker.join();
    // Reads that never started will bring nothing back.
    if (workerEngine) {
      for (size_t i = 0; i < jobs.size(); ++i) workerEngine->EndBackgroundWork();
    }
  }

  AssetCatalogOptions options;
  std::unique_ptr<Scene> templates;
  std::unordered_map<std::string, std::shared_ptr<Asset>> built;
  std::unordered_map<std::string, Decoded> decoded;
  std::set<std::string> reading;
  std::vector<std::shared_ptr<AssetRequest::State>> requests;
  std::vector<std::pair<int, std::function<void(const std::string&, const std::string&)>>> failureListeners;
  int nextListener = 1;

  // Worker.
  std::thread worker;
  Engine* workerEngine = nullptr;
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<std::string> jobs;
  bool stop = false;

  void Schedule(const std::string& address) {
    if (built.count(address) || decoded.count(address) || reading.count(address)) return;
    reading.insert(address);
    std::weak_ptr<Impl> weak = weak_from_this();
    if (!options.threaded) {
      // One file per frame on the main thread keeps tests deterministic.
      Engine::Current().Post([weak, address] {
        if (auto self = weak.lock()) self->Arrived(Decode(self->options.contentRoot, address));
      });
      return;
    }
    if (!worker.joinable()) {
      workerEngine = &Engine::Current();
      worker = std::thread([this, engine = workerEngine] { WorkerLoop(engine); });
    }
    workerEngine->BeginBackgroundWork();
    {
      std::lock_guard lock(mutex);
      jobs.push_back(address);
    }
    cv.notify_one();
  }

  void WorkerLoop(Engine* engine) {
    std::weak_ptr<Impl> weak = weak_from_this();
    for (;;) {
      std::string address;
      {
        std::unique_lock lock(mutex);
        cv.wait(lock, [this] { return stop || !jobs.empty(); });
        if (stop) return;
        address = std::move(jobs.front());
        jobs.pop_front();
      }
      auto result = std::make_shared<Decoded>(Decode(options.contentRoot, address));
      engine->PostResult([weak, result] {
        if (auto self = weak.lock()) self->Arrived(std::move(*result));
      });
    }
  }

  // Main thread: a file has been read and decoded.
  void Arrived(Decoded d) {
    reading.erase(d.address);
    std::string address = d.address;
    std::vector<std::string> deps = d.deps;
    decoded[address] = std::move(d);
    for (auto& req : std::vector(requests)) {
      if (!req->closure.count(address)) continue;
      for (const auto& dep : deps) Extend(*req, dep);
    }
    Progress();
  }

  // Adds an address and everything already known to hang from it to a load.
  void Extend(AssetRequest::State& req, const std::string& address) {
    if (!req.closure.insert(address).second) return;
    auto d = decoded.find(address);
    if (d == decoded.end()) {
      Schedule(address);
      return;
    }
    for (const auto& dep : d->second.deps) Extend(req, dep);
  }

  bool Available(const std::string& address) const { return built.count(address) || decoded.count(address); }

  void Progress() {
    for (auto& req : std::vector(requests)) {
      size_t ready = 0;
      std::string failure;
      for (const auto& a : req->closure) {
        if (!Available(a)) continue;
        ++ready;
        auto it = decoded.find(a);
        if (it != decoded.end() && !it->second.error.empty() && failure.empty()) {
          failure = a == req->address ? it->second.error : a + ": " + it->second.error;
        }
      }
      if (!failure.empty()) {
        Finish(req, nullptr, failure);
        continue;
      }
      float f =
          0.9f * static_cast<float>(ready) / static_cast<float>(std::max<size_t>(req->closure.size(), 1));
      req->fraction.store(std::max(req->fraction.load(), f));
      if (ready < req->closure.size()) continue;
      std::string error;
      auto asset = Build(req->address, error);
      Finish(req, asset, error);
    }
    // Decoded files are kept only while a pending load may still need them; a later load reads afresh.
    if (requests.empty() && reading.empty()) decoded.clear();
  }

  std::shared_ptr<Asset> Build(const std::string& address, std::string& error) {
    std::set<std::string> building;
    try {
      return BuildOne(address, building);
    } catch (const ContentError& e) {
      error = e.what();
    }
    return nullptr;
  }

  std::shared_ptr<Asset> BuildOne(const std::string& address, std::set<std::string>& building) {
    if (auto it = built.find(address); it != built.end()) return it->second;
    auto it = decoded.find(address);
    if (it == decoded.end()) throw ContentError(address + ": not loaded");
    if (!it->second.error.empty()) throw ContentError(address + ": " + it->second.error);
    if (!building.insert(address).second) throw ContentError(address + ": refers back to itself");
    Decoded& d = it->second;
    for (const auto& dep : d.deps) BuildOne(dep, building);
    auto lookup = [this](const std::string& a) -> std::shared_ptr<Asset> {
      auto b = built.find(a);
      return b == built.end() ? nullptr : b->second;
    };
    std::shared_ptr<Asset> asset;
    std::string prefix = address + ": ";
    try {
      switch (d.kind) {
        case Decoded::Kind::Json:
          if (d.json.is_object() && d.json.contains("$type")) {
            asset = ReadDataAsset(d.json, lookup);
          } else {
            auto prefab = std::make_shared<Prefab>();
            prefab->SetRoot(PrefabReader::Build(*templates, d.json, lookup));
            asset = prefab;
          }
          break;
        case Decoded::Kind::Image: {
          auto sprite = std::make_shared<Sprite>();
          sprite->width = d.image.width;
          sprite->height = d.image.height;
          sprite->rgba = std::move(d.image.rgba);
          asset = sprite;
          break;
        }
        case Decoded::Kind::Sound: {
          auto clip = std::make_shared<AudioClip>();
          clip->name = Stem(address);
          clip->sampleRate = d.sound.sampleRate;
          clip->channels = d.sound.channels;
          clip->length = d.sound.length;
          clip->samples = std::move(d.sound.samples);
          asset = clip;
          break;
        }
        case Decoded::Kind::Builtin: {
          auto sprite = std::make_shared<Sprite>();
          sprite->shape = d.shape;
          asset = sprite;
          break;
        }
      }
    } catch (const ContentError& e) {
      throw ContentError(prefix + e.what());
    }
    asset->SetAddress(address);
    built[address] = asset;
    decoded.erase(address);
    building.erase(address);
    return asset;
  }

  void Finish(const std::shared_ptr<AssetRequest::State>& req, std::shared_ptr<Asset> asset,
              const std::string& error) {
    std::erase(requests, req);
    if (!asset) {
      req->status = AssetRequest::Status::Failed;
      req->error = FailureLine(req->address, error);
      Log::Error(req->error);
      req->callbacks.clear();
      auto failed = std::move(req->failureCallbacks);
      req->failureCallbacks.clear();
      for (auto& cb : failed) Guarded(("failure of " + req->address).c_str(), [&] { cb(req->error); });
      for (auto& entry : std::vector(failureListeners)) {
        Guarded(("failure of " + req->address).c_str(), [&] { entry.second(req->address, req->error); });
      }
      return;
    }
    req->result = asset;
    req->status = AssetRequest::Status::Succeeded;
    req->fraction.store(1.f);
    auto callbacks = std::move(req->callbacks);
    req->callbacks.clear();
    for (auto& cb : callbacks) Guarded(("completion of " + req->address).c_str(), [&] { cb(asset); });
  }

  AssetRequest::State* Start(const std::string& address, std::shared_ptr<AssetRequest::State>& out) {
    out = std::make_shared<AssetRequest::State>();
    out->address = address;
    if (auto it = built.find(address); it != built.end()) {
      out->result = it->second;
      out->status = AssetRequest::Status::Succeeded;
      out->fraction.store(1.f);
      return out.get();
    }
    requests.push_back(out);
    // Files already decoded for another load are reused; their dependencies join this load.
    Extend(*out, address);
    if (std::all_of(out->closure.begin(), out->closure.end(),
                    [this](const std::string& a) { return Available(a); })) {
      // Everything is at hand: finish in a later frame all the same.
      std::weak_ptr<Impl> weak = weak_from_this();
      Engine::Current().Post([weak] {
        if (auto self = weak.lock()) self->Progress();
      });
    }
    return out.get();
  }
};

namespace {
AssetCatalog::Impl& Catalog() {
  Engine& e = Engine::Current();
  if (auto* impl = e.FindService<AssetCatalog::Impl>()) return *impl;
  return e.SetService(std::make_shared<AssetCatalog::Impl>(AssetCatalogOptions{}));
}
}  // namespace

float AssetRequest::PercentComplete() const {
  return state_ ? state_->fraction.load() : 0.f;
}
AssetRequest::Status AssetRequest::GetStatus() const {
  return state_ ? state_->status : Status::Failed;
}
std::shared_ptr<Asset> AssetRequest::Result() const {
  return state_ ? state_->result : nullptr;
}

const AssetRequest& AssetRequest::Completed(std::function<void(std::shared_ptr<Asset>)> fn) const {
  if (!state_ || state_->status == Status::Failed) return *this;
  if (state_->status == Status::Succeeded) {
    auto result = state_->result;
    Engine::Current().Post([fn = std::move(fn), result] { fn(result); });
  } else {
    state_->callbacks.push_back(std::move(fn));
  }
  return *this;
}

const AssetRequest& AssetRequest::Failed(std::function<void(const std::string& error)> fn) const {
  if (!state_ || state_->status == Status::Succeeded) return *this;
  if (state_->status == Status::Failed) {
    Engine::Current().Post([fn = std::move(fn), error = state_->error] { fn(error); });
  } else {
    state_->failureCallbacks.push_back(std::move(fn));
  }
  return *this;
}

int AssetCatalog::AddFailureListener(std::function<void(const std::string&, const std::string&)> fn) {
  Impl& impl = Catalog();
  impl.failureListeners.emplace_back(impl.nextListener, std::move(fn));
  return impl.nextListener++;
}

void AssetCatalog::RemoveFailureListener(int id) {
  std::erase_if(Catalog().failureListeners, [id](const auto& l) { return l.first == id; });
}

void AssetCatalog::Initialize() {
  Catalog();
}

void AssetCatalog::Configure(AssetCatalogOptions options) {
  Engine::Current().SetService(std::make_shared<Impl>(std::move(options)));
}

AssetRequest AssetCatalog::LoadAsync(const std::string& address) {
  std::shared_ptr<AssetRequest::State> state;
  Catalog().Start(address, state);
  return AssetRequest(state);
}

namespace {
// Reads what the decoded files at the addresses refer to, on the calling thread, then builds the first one as
// a load would.
std::shared_ptr<Asset> BuildWithClosure(AssetCatalog::Impl& impl, const std::string& address,
                                        std::vector<std::string> frontier) {
  std::set<std::string> seen(frontier.begin(), frontier.end());
  seen.insert(address);
  while (!frontier.empty()) {
    std::string a = frontier.back();
    frontier.pop_back();
    if (impl.Available(a)) {
      auto d = impl.decoded.find(a);
      if (d == impl.decoded.end()) continue;
      for (const auto& dep : d->second.deps) {
        if (seen.insert(dep).second) frontier.push_back(dep);
      }
      continue;
    }
    Decoded d = Decode(impl.options.contentRoot, a);
    for (const auto& dep : d.deps) {
      if (seen.insert(dep).second) frontier.push_back(dep);
    }
    impl.decoded[a] = std::move(d);
  }
  std::string error;
  auto asset = impl.Build(address, error);
  if (!asset) Log::Error(FailureLine(address, error));
  if (impl.requests.empty() && impl.reading.empty()) impl.decoded.clear();
  return asset;
}
}  // namespace

std::shared_ptr<Asset> AssetCatalog::LoadNow(const std::string& address) {
  Impl& impl = Catalog();
  if (auto it = impl.built.find(address); it != impl.built.end()) return it->second;
  return BuildWithClosure(impl, address, {address});
}

std::shared_ptr<Asset> AssetCatalog::LoadFromMemory(const std::string& address,
                                                    const std::vector<uint8_t>& bytes) {
  Impl& impl = Catalog();
  if (auto it = impl.built.find(address); it != impl.built.end()) {
    // The template of a prefab built earlier at this address goes with it.
    if (GameObject* root = it->second->TemplateRoot()) {
      impl.templates->Destroy(root);
      impl.templates->RunEndOfFrame();
    }
    impl.built.erase(it);
  }
  Decoded d = DecodeBytes(address, bytes);
  std::vector<std::string> deps = d.deps;
  impl.decoded[address] = std::move(d);
  return BuildWithClosure(impl, address, deps);
}

std::shared_ptr<Asset> AssetCatalog::Find(const std::string& address) {
  Impl& impl = Catalog();
  auto it = impl.built.find(address);
  return it == impl.built.end() ? nullptr : it->second;
}

const std::filesystem::path& AssetCatalog::ContentRoot() {
  return Catalog().options.contentRoot;
}

Scene& AssetCatalog::TemplateScene() {
  return *Catalog().templates;
}

// ---- Settings ----

namespace {
// Settings are a short file of strings.
constexpr size_t kMaxSettingsBytes = 1 << 20;
constexpr size_t kMaxSettingsDepth = 16;

struct SettingsState {
  std::filesystem::path root;
  bool loaded = false;
  Json doc = Json::object();
  std::unordered_map<std::string, std::string> overrides;
  std::set<std::string> misread;  // paths already reported as not strings
};

SettingsState& SettingsData() {
  static SettingsState s;
  return s;
}

const Json* AtPath(const Json& doc, const std::string& path) {
  const Json* cur = &doc;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t dot = path.find('.', start);
    std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!cur->is_object()) return nullptr;
    auto it = cur->find(key);
    if (it == cur->end()) return nullptr;
    cur = &*it;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return cur;
}
}  // namespace

const Json& Settings::All() {
  auto& s = SettingsData();
  std::filesystem::path root = Engine::Exists() ? AssetCatalog::ContentRoot() : DefaultContentRoot();
  if (!s.loaded || s.root != root) {
    s.loaded = true;
    s.root = root;
    s.doc = Json::object();
    std::filesystem::path file = root / "settings.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      Log::Error("settings: " + file.string() + " not found; built-in defaults apply");
    } else {
      // Read one byte past the limit, so that a larger file is refused as such.
      std::string text(kMaxSettingsBytes + 1, '\0');
      in.read(text.data(), static_cast<std::streamsize>(text.size()));
      text.resize(static_cast<size_t>(in.gcount()));
      JsonTextError fault;
      auto doc = ParseJsonText(text, {kMaxSettingsBytes, kMaxSettingsDepth}, &fault);
      if (!doc || !doc->is_object()) {
        Log::Error("settings: " + file.string() + ": " +
                   (doc ? "the top level is not an object" : fault.message) + "; built-in defaults apply");
      } else {
        s.doc = std::move(*doc);
      }
    }
  }
  return s.doc;
}

std::string Settings::String(const std::string& path, const std::string& fallback) {
  auto& s = SettingsData();
  if (auto it = s.overrides.find(path); it != s.overrides.end()) return it->second;
  std::string env = "CV_SETTING_" + path;
  std::replace(env.begin(), env.end(), '.', '_');
  if (const char* v = std::getenv(env.c_str())) return v;
  const Json* j = AtPath(All(), path);
  if (j && j->is_string()) return j->get<std::string>();
  if (j && !j->is_null() && s.misread.insert(path).second) {
    Log::Error("settings: " + (s.root / "settings.json").string() + ": '" + path +
               "' is not a string; the built-in default applies");
  }
  return fallback;
}

std::string Settings::Address(const std::string& name) {
  return String("addresses." + name, name);
}

void Settings::Override(const std::string& path, const std::string& value) {
  SettingsData().overrides[path] = value;
}

void Settings::Reset() {
  auto& s = SettingsData();
  s.loaded = false;
  s.overrides.clear();
  s.misread.clear();
}

}  // namespace engine
