/*
 * Checks what the asset generator produces, mostly through the pack that the build has already
 * made. AssetgenTest opens that pack once for the suite and its tests read it: counts per folder,
 * mesh geometry, stencil masks, colour lists and sound headers. AssetgenRun does not use the pack;
 * it starts the generator twice with start, waits for both runs with finished and compares the two
 * output trees through bytesOf. The expected numbers are written out here, so a change in the
 * generated content has to be matched in these tables.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/resources/ResourcePack.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::ResourceKind;

// The generator sits beside the content folder of the build: <build>/tools/assetgen.
std::string generator() {
  return (fs::path(CASECRAFT_CONTENT_DIR).parent_path() / "tools" / "assetgen").string();
}

// Starts the generator with the output folder as its only argument and returns without waiting.
// The result is the child's id, or -1 if it could not be spawned; each id has to go to finished,
// which collects the child.
pid_t start(const std::string& out) {
  std::string exe = generator();
  // The argument list must end with a null pointer. posix_spawn takes char* for historical reasons
  // but does not write to the strings, which is why the const_cast is harmless.
  std::vector<char*> argv = {exe.data(), const_cast<char*>(out.c_str()), nullptr};
  pid_t pid = 0;
  return posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Waits for the child to end and accepts only a normal exit with code 0; death by a signal counts
// as failure. The pid > 0 test must come first, because waitpid(-1) would wait for whichever child
// ends next.
bool finished(pid_t pid) {
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Gives an empty vector when the file cannot be opened.
std::vector<uint8_t> bytesOf(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The build's own pack (the content target makes it with every build).
class AssetgenTest : public ::testing::Test {
 protected:
  // The result is kept instead of asserted here, so that SetUp can fail each test with a clear
  // message before it touches the pack.
  static void SetUpTestSuite() { opened_ = pack_.open(CASECRAFT_CONTENT_DIR); }
  void SetUp() override { ASSERT_TRUE(opened_) << "no content pack in " << CASECRAFT_CONTENT_DIR; }

  static inline bool opened_ = false;
  static inline engine::ResourcePack pack_;
};

TEST_F(AssetgenTest, IndexListsEveryFolderWithItsCount) {
  struct Row {
    const char* folder;
    ResourceKind kind;
    size_t count;
  };
  // Counts are exact, so an extra file fails as surely as a missing one. The 60 in each Template
  // folder are 10 sets of 3 layers, each with a mask and a sticker picture;
  // StencilMasksAreOpenWhiteOrCovered looks up every pair.
  const Row rows[] = {
      {"Texture/UI/SprayColorUI", ResourceKind::Texture, 20},
      {"Texture/Props/Spray", ResourceKind::Texture, 20},
      {"Texture/UI/MarkColorUI", ResourceKind::Texture, 8},
      {"Texture/Props/ColourPencil", ResourceKind::Texture, 8},
      {"Texture/UI/PropyleneColorUI", ResourceKind::Texture, 8},
      {"Texture/Props/Propylene", ResourceKind::Texture, 8},
      {"Texture/UI/WaterColorUI", ResourceKind::Texture, 8},
      {"Texture/Props/WaterColor", ResourceKind::Texture, 8},
      {"Texture/UI/SyringeColorUI", ResourceKind::Texture, 8},
      {"Texture/Sticker", ResourceKind::Texture, 12},
      {"Texture/Sticker3D", ResourceKind::Texture, 8},
      {"Texture/UI/Pendant", ResourceKind::Texture, 8},
      {"Texture/UI/PendantBack", ResourceKind::Texture, 8},
      {"Texture/UI/Phone", ResourceKind::Texture, 11},
      {"Texture/UI/Flat", ResourceKind::Texture, 6},
      {"Texture/UI/Handle", ResourceKind::Texture, 5},
      {"Texture/UI/PopBubbles", ResourceKind::Texture, 5},
      {"Texture/UI/HandleCore/HandleBack", ResourceKind::Texture, 5},
      {"Texture/UI/HandleCore/Handle0", ResourceKind::Texture, 10},
      {"Texture/UI/HandleCore/Handle4", ResourceKind::Texture, 10},
      {"Texture/UI/HandleCore/HandleMats/HandleMat 0", ResourceKind::Texture, 10},
      {"Texture/UI/HandleCore/HandleMats/HandleMat 4", ResourceKind::Texture, 10},
      {"Texture/HandleSticker", ResourceKind::Texture, 6},
      {"Texture/Fashion/TableCloth", ResourceKind::Texture, 6},
      {"Texture/Fashion/TableClothBack", ResourceKind::Texture, 6},
      {"Texture/Fashion/Dryer", ResourceKind::Texture, 6},
      {"Texture/Fashion/Glue", ResourceKind::Texture, 6},
      {"Texture/Props/Dryer", ResourceKind::Texture, 6},
      {"Texture/Props/GlueBottle", ResourceKind::Texture, 6},
      {"Texture/UI/GameMode", ResourceKind::Texture, 6},
      {"Texture/Template/Plane", ResourceKind::Texture, 60},
      {"Texture/Template/Handle", ResourceKind::Texture, 60},
      {"Texture/Pattern", ResourceKind::Texture, 7},
      {"Texture/Relief", ResourceKind::Texture, 4},
      {"Mesh/Model/Phone", ResourceKind::Mesh, 11},
      {"Mesh/Model/Flat", ResourceKind::Mesh, 6},
      {"Mesh/Model/Handle", ResourceKind::Mesh, 5},
      {"Mesh/PopBubbles", ResourceKind::Mesh, 7},
      {"Audio/FixeAudio", ResourceKind::Audio, 35},
      {"Audio/FontAudio", ResourceKind::Audio, 4},
      {"Audio/TalkAudio/M", ResourceKind::Audio, 17},
      {"Audio/TalkAudio/F", ResourceKind::Audio, 17},
  };
  for (const Row& r : rows) EXPECT_EQ(pack_.list(r.folder, r.kind).size(), r.count) << r.folder;
  // The first letter picks the kind: paths under Audio begin with 'A', the others here are
  // textures.
  for (const char* path : {"Texture/UI/Phone/sjk_11", "Audio/TalkAudio/M/M_DIY1",
                           "Audio/TalkAudio/F/F_Auction5", "Audio/TalkAudio/F/Sighed",
                           "Audio/TalkAudio/M/M_Thank", "Texture/Template/Plane/p_sticker_9_3"})
    EXPECT_NE(pack_.find(path, path[0] == 'A' ? ResourceKind::Audio : ResourceKind::Texture),
              nullptr)
        << path;
}

// Two fresh runs side by side must agree to the byte.
TEST(AssetgenRun, TwoRunsGiveIdenticalBytes) {
#if defined(__SANITIZE_ADDRESS__)
  // Two whole packs under the sanitizer take minutes; the build's own run already exercises the
  // generator there, and the plain build checks the bytes.
  GTEST_SKIP() << "determinism is checked in the plain build";
#endif
  // The process id keeps test processes running at the same time out of each other's folders. An
  // id can come round again, so leftovers under the same name are removed first.
  fs::path root = fs::temp_directory_path() / ("assetgen-test-" + std::to_string(getpid()));
  fs::remove_all(root);
  pid_t a = start((root / "a").string()), b = start((root / "b").string());
  // Both children are waited for before the assertion, so a failure of the first does not leave
  // the second uncollected.
  bool madeA = finished(a), madeB = finished(b);
  ASSERT_TRUE(madeA && madeB) << "assetgen did not run: " << generator();
  size_t files = 0;
  for (auto& e : fs::recursive_directory_iterator(root / "a")) {
    if (!e.is_regular_file()) continue;
    // The same relative path under the second tree.
    fs::path other = root / "b" / fs::relative(e.path(), root / "a");
    ASSERT_TRUE(fs::exists(other)) << other;
    // Comparing inside EXPECT_TRUE makes a mismatch print the path and not the bytes.
    EXPECT_TRUE(bytesOf(e.path()) == bytesOf(other)) << e.path();
    ++files;
  }
  // Without a lower bound, two runs that wrote nothing would count as identical.
  EXPECT_GT(files, 600u);
  fs::remove_all(root);
}

TEST_F(AssetgenTest, MeshesHaveUnitUvsAndNormals) {
  auto meshes = pack_.list("", ResourceKind::Mesh);
  ASSERT_FALSE(meshes.empty());
  for (const auto* e : meshes) {
    auto m = pack_.mesh(e->path);
    ASSERT_TRUE(m) << e->path;
    ASSERT_GT(m->triangleCount(), 0u) << e->path;
    // Equal lengths are asserted first because the loops below use one index for positions, uvs
    // and normals.
    ASSERT_EQ(m->uvs.size(), m->positions.size()) << e->path;
    ASSERT_EQ(m->normals.size(), m->positions.size()) << e->path;
    for (size_t i = 0; i < m->positions.size(); ++i) {
      ASSERT_TRUE(m->uvs[i].x >= 0 && m->uvs[i].x <= 1 && m->uvs[i].y >= 0 && m->uvs[i].y <= 1)
          << e->path;
      ASSERT_NEAR(glm::length(m->normals[i]), 1.0f, 1e-3f) << e->path;
    }
    // Counter-clockwise triangles face outwards: the winding agrees with the vertex normals.
    for (size_t t = 0; t < m->indices.size(); t += 3) {
      // Three indices make a triangle. The cross product of its edges from a points to the side
      // from which a, b, c run counter-clockwise: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
      uint32_t a = m->indices[t], b = m->indices[t + 1], c = m->indices[t + 2];
      glm::vec3 face =
          glm::cross(m->positions[b] - m->positions[a], m->positions[c] - m->positions[a]);
      // The length is twice the triangle's area; near zero its direction is only rounding noise,
      // and normalize would divide by almost nothing.
      if (glm::length(face) < 1e-14f) continue;  // slivers at outline tips carry no winding
      // Only the sign matters, so the three normals are summed without being averaged. Swapping
      // two indices of a triangle would turn the sign round.
      EXPECT_GT(glm::dot(glm::normalize(face), m->normals[a] + m->normals[b] + m->normals[c]), 0.0f)
          << e->path << " triangle " << t / 3 << " area " << glm::length(face);
    }
  }
}

// Painting covers a case only if its back (the +z face) spans the whole texture square.
TEST_F(AssetgenTest, CaseBacksCoverTheTextureSquare) {
  for (const char* folder : {"Mesh/Model/Phone", "Mesh/Model/Flat", "Mesh/PopBubbles"})
    for (const auto* e : pack_.list(folder, ResourceKind::Mesh)) {
      // rfind with position 0 is a prefix test: meshes whose names begin with "Bubble" are left
      // out of the coverage rule.
      if (e->name().rfind("Bubble", 0) == 0) continue;
      auto m = pack_.mesh(e->path);
      // The bounds start inside out, so the first matching vertex sets both. A mesh with no vertex
      // facing +z keeps lo at 1 and hi at 0 and fails all four checks.
      glm::vec2 lo(1.0f), hi(0.0f);
      for (size_t i = 0; i < m->positions.size(); ++i)
        if (m->normals[i].z > 0.99f) lo = glm::min(lo, m->uvs[i]), hi = glm::max(hi, m->uvs[i]);
      EXPECT_LT(lo.x, 0.05f) << e->path;
      EXPECT_LT(lo.y, 0.05f) << e->path;
      EXPECT_GT(hi.x, 0.95f) << e->path;
      EXPECT_GT(hi.y, 0.95f) << e->path;
    }
}

// The stencil spray counts a texel as open only when it is exactly opaque white, and a layer
// without open texels could never be completed.
TEST_F(AssetgenTest, StencilMasksAreOpenWhiteOrCovered) {
  // Two folders of 10 sets with 3 layers make 60 masks, from p_0_1 to p_9_3 in each folder. Sets
  // count from 0, layers from 1.
  for (const char* folder : {"Texture/Template/Plane", "Texture/Template/Handle"})
    for (int set = 0; set < 10; ++set)
      for (int layer = 1; layer <= 3; ++layer) {
        std::string path =
            std::string(folder) + "/p_" + std::to_string(set) + "_" + std::to_string(layer);
        auto img = pack_.texture(path);
        ASSERT_TRUE(img) << path;
        size_t open = 0, other = 0;
        for (int i = 0; i < img->width() * img->height(); ++i) {
          engine::Color32 c = img->data()[i];
          open += c == engine::Color32{255, 255, 255, 255};
          // Counts texels that are neither exactly opaque white nor fully transparent. White with
          // alpha 254 lands here, while any colour with alpha 0 lands in neither count.
          other += !(c == engine::Color32{255, 255, 255, 255}) && c.a != 0;
        }
        EXPECT_GT(open, 500u) << path;
        EXPECT_EQ(other, 0u) << path;
        // Each mask needs its sticker picture under the matching name: p_0_1 goes with
        // p_sticker_0_1.
        EXPECT_NE(pack_.find(std::string(folder) + "/p_sticker_" + std::to_string(set) + "_" +
                                 std::to_string(layer),
                             ResourceKind::Texture),
                  nullptr);
      }
}

TEST_F(AssetgenTest, ColourListsMatchTheirPictures) {
  auto text = pack_.text("Data/Catalog/ColorLists");
  ASSERT_TRUE(text);
  auto lists = nlohmann::json::parse(*text);
  const std::pair<const char*, const char*> pairs[] = {
      {"SprayPaintColorList", "Texture/UI/SprayColorUI"},
      {"MarkColorList", "Texture/UI/MarkColorUI"},
      {"PropyleneColorList", "Texture/UI/PropyleneColorUI"},
      {"WaterColorList", "Texture/UI/WaterColorUI"},
      {"SyringeColorList", "Texture/UI/SyringeColorUI"}};
  for (auto [list, folder] : pairs) {
    // Checked before the lookup, because operator[] on a non-const json object inserts a null for
    // a missing key.
    ASSERT_TRUE(lists.contains(list)) << list;
    EXPECT_EQ(lists[list].size(), pack_.list(folder, ResourceKind::Texture).size()) << list;
    // A colour has to have four components.
    for (auto& item : lists[list]) ASSERT_EQ(item["color"].size(), 4u) << list;
  }
}

TEST_F(AssetgenTest, SoundsAreMono16BitAt44100) {
  auto clips = pack_.list("Audio", ResourceKind::Audio);
  ASSERT_FALSE(clips.empty());
  for (const auto* e : clips) {
    auto b = bytesOf(pack_.fileOf(*e));
    // The size check also protects the header reads below, which go up to byte 35.
    ASSERT_GT(b.size(), 44u + 441u) << e->path;  // a header and at least 10 ms
    // WAV numbers are little-endian, low byte first: the bytes 0x44 0xAC give 0xAC44 = 44100.
    auto u16 = [&](size_t at) { return b[at] | (b[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << e->path;
    // In a RIFF file whose format chunk comes first, offset 22 holds the channel count, 24 the
    // sample rate and 34 the bits per sample.
    EXPECT_EQ(u16(22), 1) << e->path;
    EXPECT_EQ(u32(24), 44100u) << e->path;
    EXPECT_EQ(u16(34), 16) << e->path;
  }
  // The folder's order is the fixed-clip numbering: position 1 is the music, 10 the click.
  auto fixed = pack_.list("Audio/FixeAudio", ResourceKind::Audio);
  // Asserted, not expected, because the lines below index up to 34.
  ASSERT_EQ(fixed.size(), 35u);
  // The number in a name equals its position, so a clip added or dropped in the middle shifts the
  // later ones and shows up at 10 or 34.
  EXPECT_EQ(fixed[1]->name(), "01_BGM");
  EXPECT_EQ(fixed[10]->name(), "10_Click");
  EXPECT_EQ(fixed[34]->name(), "34_DrippingColor");
}

}  // namespace
