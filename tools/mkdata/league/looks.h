// What the numbers in a player's looks stand for.
#pragma once

#include "mkdata/league/players.h"

namespace mkdata {

enum class Cut {
  kBald,
  kShaved,
  kShort,
  kFade,
  kFlatTop,
  kAfro,
  kBraids,
  kLocks,
  kReceding,
  kParted,
  kSpiky,
  kLong
};
enum class Dye { kBlack, kBrown, kBlond, kRed, kGrey };

struct HairStyle {
  Cut cut;
  Dye dye = Dye::kBlack;
};

// By HAIRSTYLE.
inline constexpr HairStyle kHairStyles[] = {{Cut::kBald},
                                            {Cut::kShaved},
                                            {Cut::kShort},
                                            {Cut::kFade},
                                            {Cut::kFlatTop},
                                            {Cut::kAfro},
                                            {Cut::kBraids},
                                            {Cut::kLocks},
                                            {Cut::kReceding},
                                            {Cut::kParted},
                                            {Cut::kSpiky},
                                            {Cut::kLong},
                                            {Cut::kShaved, Dye::kBrown},
                                            {Cut::kShort, Dye::kBrown},
                                            {Cut::kParted, Dye::kBrown},
                                            {Cut::kSpiky, Dye::kBrown},
                                            {Cut::kLong, Dye::kBrown},
                                            {Cut::kReceding, Dye::kBrown},
                                            {Cut::kShort, Dye::kBlond},
                                            {Cut::kFlatTop, Dye::kBlond},
                                            {Cut::kParted, Dye::kBlond},
                                            {Cut::kSpiky, Dye::kBlond},
                                            {Cut::kLong, Dye::kBlond},
                                            {Cut::kShort, Dye::kRed},
                                            {Cut::kParted, Dye::kRed},
                                            {Cut::kAfro, Dye::kBrown},
                                            {Cut::kShort, Dye::kGrey},
                                            {Cut::kReceding, Dye::kGrey}};

enum Whiskers { kStubble = 1, kMoustache = 2, kTuft = 4, kChin = 8, kJaw = 16, kSideburns = 32 };

// By FACIALHAIR.
inline constexpr int kFacialHair[] = {0,
                                      kStubble,
                                      kMoustache,
                                      kTuft,
                                      kChin,
                                      kMoustache | kChin,
                                      kMoustache | kTuft | kChin,
                                      kMoustache | kStubble,
                                      kJaw,
                                      kMoustache | kJaw,
                                      kSideburns,
                                      kMoustache | kSideburns};

enum Eyewear { kNoEyewear, kGoggles };
enum Headwear { kNoHeadwear, kWhiteBand, kBlackBand, kTeamBand, kSecondColourBand };
enum Expression { kCalm, kSmiling, kFierce };
constexpr int kFeatureShapes = 5;  // of HEADGEO, NOSEGEO, EYESGEO and FACE

// Needs his name, build, age and skin.
void ChooseLooks(Player& player);

}  // namespace mkdata
