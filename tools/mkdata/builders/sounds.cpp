// The front end's bank of clicks, its song, and the match's jingles and clips.

#include "game/state/game_files.h"
#include "mkdata/formats/sound_files.h"
#include "mkdata/output.h"
#include "mkdata/source.h"
#include "mkdata/synth/effects.h"
#include "mkdata/synth/score.h"

namespace mkdata {

void BuildEffects() {
  WriteData(gamefile::kFrontEndBank, BankFile(PlayEffects("sound/effects.txt")));
}

void BuildSong() { WriteData(gamefile::kFirstSong, StreamFile(PlayScore("sound/song.txt"))); }

// sound/streams/FOLDER/NAME.txt is the stream NAME.asf of a virtual folder.
void BuildStreams() {
  for (const std::string& source : ListSources("sound/streams")) {
    const size_t slash = source.rfind('/');
    const size_t folder = source.rfind('/', slash - 1) + 1;
    const std::string name = source.substr(slash + 1, source.rfind('.') - slash - 1);
    WriteData(source.substr(folder, slash - folder), name + ".asf", StreamFile(PlayScore(source)));
  }
}

}  // namespace mkdata
