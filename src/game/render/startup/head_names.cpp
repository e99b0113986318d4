#include "game/render/startup/head_names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/state/player.h"
#include "platform/clock.h"

namespace {

constexpr int kMostStem = 8;
constexpr int kMostExtension = 3;
constexpr int kVariantNameLength = 8;
constexpr int kVariantDigit = 7;  // the eighth character
// From this level on, a face has a finer texture, whose name ends in '_'.
constexpr int kFineFaceLevel = 2;

std::array<HEADVARIANT, 4> g_variants = {
    {{"0hdafr01", 2, -1}, {"0hdcur01", 3, -1}, {"0hdshv01", 11, -1}, {"0hdbrd01", 4, -1}}};

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

void Copy(HeadName* out, std::string_view text) {
  out->fill('\0');
  std::copy_n(text.begin(), std::min(text.size(), out->size() - 1), out->begin());
}

template <typename... Args>
void Format(HeadName* out, const char* format, Args... args) {
  std::snprintf(out->data(), out->size(), format, args...);
}

// The face name with its first character replaced and its extension, if any, replaced too.
void WithFirstAndExtension(HeadName* out, std::string_view face, char first,
                           const char* extension) {
  const std::string_view stem = face.substr(0, face.find('.'));
  Format(out, "%c%.*s%s", first, static_cast<int>(stem.size()) - 1, stem.data() + 1, extension);
}

void MarkVariant(HeadName* name) {
  for (const HEADVARIANT& variant : g_variants) {
    if (variant.chosen > 0 && strncasecmp(name->data(), variant.name, kVariantNameLength) == 0)
      (*name)[kVariantDigit] = static_cast<char>('0' + variant.chosen - 1);
  }
}

HEADNAMES CreatedPlayer(const SEPLAYER& player, std::string_view face) {
  HEADNAMES names{};
  Format(&names.alttexture, "0%d.fsh", player.PLAYERID);
  const char kind = face.size() > 3 ? static_cast<char>(std::tolower(face[3])) : 'a';
  for (int i = 0; i < kHeadLevels; ++i) {
    const int level = kFirstHeadLevel + i;
    if (player.CUSTOMFACE) {
      Format(&names.model[i], "%d%s", level, "cpa.bin");
    } else {
      Format(&names.model[i], "%dcp%c.bin", level, IsNameChar(kind) ? kind : 'a');
    }
    Format(&names.altmodel[i], "%d%d.bin", level, player.PLAYERID);
  }
  return names;
}

HEADNAMES LeaguePlayer(std::string_view face, int texturelevel) {
  HEADNAMES names{};
  for (int i = 0; i < 2; ++i) {
    Copy(&names.texture[i], face);
    names.texture[i][0] = static_cast<char>('0' + i);
  }
  names.alttexture = names.texture[0];
  WithFirstAndExtension(&names.texture[0], face, '0', ".fsh");
  if (texturelevel >= kFineFaceLevel) {
    const size_t length = std::strlen(names.texture[0].data());
    names.texture[0][length - 1] = '_';
  }
  MarkVariant(&names.texture[0]);
  for (int i = 0; i < kHeadLevels; ++i) {
    WithFirstAndExtension(&names.model[i], face, static_cast<char>('0' + kFirstHeadLevel + i),
                          ".bin");
    names.altmodel[i] = names.model[i];
  }
  return names;
}

}  // namespace

bool RENDINIT_IsPlainFileName(std::string_view name) {
  const size_t dot = name.find('.');
  const std::string_view stem = name.substr(0, dot);
  if (stem.empty() || stem.size() > kMostStem || !std::all_of(stem.begin(), stem.end(), IsNameChar))
    return false;
  if (dot == std::string_view::npos) return true;
  const std::string_view extension = name.substr(dot + 1);
  return !extension.empty() && extension.size() <= kMostExtension &&
         std::all_of(extension.begin(), extension.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::array<HEADVARIANT, 4>& RENDINIT_HeadVariants() { return g_variants; }

// Each from its own reading of the clock, shifted by twice its place.
void RENDINIT_ChooseHeadVariants() {
  for (size_t i = 0; i < g_variants.size(); ++i) {
    const auto low = static_cast<int32_t>(platform::Now());
    g_variants[i].chosen = std::abs((low >> (2 * i)) % g_variants[i].count);
  }
}

HEADNAMES RENDINIT_HeadNames(const SEPLAYER& player, int texturelevel) {
  const std::string_view face(player.PLAYERPKG, strnlen(player.PLAYERPKG, sizeof player.PLAYERPKG));
  if (player.ISCREATED) return CreatedPlayer(player, RENDINIT_IsPlainFileName(face) ? face : "");
  if (!RENDINIT_IsPlainFileName(face)) return {};
  return LeaguePlayer(face, texturelevel);
}
