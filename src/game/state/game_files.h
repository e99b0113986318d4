// The files that both the game and tools/mkdata name: what one makes, the other loads. Each is
// given with the virtual folder that install.dat maps it to.
#pragma once

struct GameFile {
  const char* folder;
  const char* name;
};

namespace gamefile {

// Archives that stay open for the whole run, in the game and in Controls.dll.
inline constexpr GameFile kPlayerArchive{"plrdata", "plrdata.viv"};  // portraits
inline constexpr GameFile kPortraitGroundArchive{"plrdata", "portbg.viv"};
inline constexpr GameFile kLogoArchive{"logos", "logos.viv"};

// Entries of those archives.
inline constexpr char kNoPortrait[] = "1NP1.fsh";  // for a player without a picture
inline constexpr char kDefaultLogo[] = "kovtmlogo.fsh";
// A team's code and one of these name the ground behind its players' portraits.
inline constexpr char kLargePortraitGround[] = "lgbg.fsh";
inline constexpr char kSmallPortraitGround[] = "smbg.fsh";

// Pictures.
inline constexpr GameFile kLegalPicture{"textart", "1legal.fsh"};
inline constexpr GameFile kLogoPicture{"textart", "logolegal.fsh"};
inline constexpr GameFile kTitlePicture{"textart", "titlescrn.fsh"};
inline constexpr GameFile kBackdrop{"febgs", "FEBG.fsh"};
inline constexpr GameFile kBackdropWave{"anims", "FEBGWave.bin"};
inline constexpr GameFile kSceneTable{"anims", "FEBGInfo.bin"};
inline constexpr GameFile kCursor{"miscfe", "kovmouse.fsh"};
// The controller icons of the four local controllers, in their order, small and large.
inline constexpr GameFile kSmallControllerIcons[] = {{"miscfe", "sctrlred.fsh"},
                                                     {"miscfe", "sctrlblu.fsh"},
                                                     {"miscfe", "sctrlgre.fsh"},
                                                     {"miscfe", "sctrlpur.fsh"}};
inline constexpr GameFile kLargeControllerIcons[] = {{"miscfe", "lctrlred.fsh"},
                                                     {"miscfe", "lctrlblu.fsh"},
                                                     {"miscfe", "lctrlgre.fsh"},
                                                     {"miscfe", "lctrlpur.fsh"}};
inline constexpr GameFile kColourTable{"layouts", "colours.h"};

// Sound and pictures that move.
inline constexpr GameFile kFrontEndBank{"sound", "pcfrnt2k.bnk"};
inline constexpr GameFile kFirstSong{"songs", "song001.asf"};
inline constexpr GameFile kIntroMovie{"movies", "roveduva.pvl"};

// The players' clips: the front end's and a match's body clips, and the faces.
inline constexpr GameFile kFrontEndClips{"anims", "feanim.bin"};
inline constexpr GameFile kMatchClips{"anims", "mtanim.bin"};
inline constexpr GameFile kFaceClips{"anims", "fanimnul.bin"};
// Their bones' rest offsets, in the folder of the players' models.
inline constexpr GameFile kSkeleton{"anims", "skeleton.bin"};
// The heads of players who have none of their own, by level: "2default.bin" to "4default.bin".
inline constexpr GameFile kDefaultHeads{"miscgame", "potato.viv"};

// In the install folder itself.
inline constexpr char kInstallTable[] = "install.dat";
inline constexpr char kSalaryFile[] = "salary.ini";

}  // namespace gamefile
