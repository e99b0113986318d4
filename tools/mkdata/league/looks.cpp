#include "mkdata/league/looks.h"

namespace mkdata {
namespace {

// Hair styles, each as often as it is worn.
constexpr int kOnFairSkin[] = {0, 2, 9, 10, 12, 13, 13, 14, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24};
constexpr int kOnOliveSkin[] = {0, 1, 2, 2, 3, 9, 9, 10, 11, 13, 14, 25};
constexpr int kOnDarkSkin[] = {0, 0, 1, 1, 2, 2, 3, 3, 3, 4, 5, 6, 6, 7};
constexpr int kOnVeterans[] = {0, 0, 8, 8, 8, 26};

int ChooseHair(const Player& player, Dice& dice) {
  if (player.age >= 34 && dice.Chance(40)) return dice.Pick(kOnVeterans);
  if (player.row.COLOR < 2) return dice.Pick(kOnFairSkin);
  return player.row.COLOR == 2 ? dice.Pick(kOnOliveSkin) : dice.Pick(kOnDarkSkin);
}

}  // namespace

void ChooseLooks(Player& player) {
  Dice dice = player.DiceFor("looks");
  SEPLAYER& row = player.row;
  const int usual_weight = 180 + (row.HEIGHT - 72) * 6;
  row.BODYTYPE = std::clamp(128 + 5 * (row.WEIGHT - usual_weight), 0, 255);
  row.HAIRSTYLE = ChooseHair(player, dice);
  row.FACIALHAIR = dice.Chance(62) ? dice.Between(1, std::size(kFacialHair) - 1) : 0;
  row.EYEWEAR = dice.Chance(3) ? kGoggles : kNoEyewear;
  row.HEADWEAR = dice.Chance(14) ? dice.Between(kWhiteBand, kSecondColourBand) : kNoHeadwear;
  row.FACIALCTRL = dice.Between(kCalm, kFierce);
  for (uint8_t* shape : {&row.FACE, &row.HEADGEO, &row.NOSEGEO, &row.EYESGEO})
    *shape = dice.Between(0, kFeatureShapes - 1);
  row.SHOES = dice.Between(0, 3);
  row.SOCKS = dice.Between(0, 5);
  for (uint8_t* gear : {&row.LELBOWPADS, &row.RELBOWPADS, &row.LWRISTBAND, &row.RWRISTBAND,
                        &row.LKNEEPADS, &row.RKNEEPADS})
    *gear = dice.Chance(15) ? dice.Between(1, 4) : 0;
}

}  // namespace mkdata
