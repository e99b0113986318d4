// The listing of what the texture manager holds.
#include "vaun/core/diagnostics/print.h"
#include "vaun/texture/dtex_store.h"

namespace {

constexpr PrintChannel kChannel = kChannelGraphics;
constexpr char kRule[] = "-------------------------------------------------------\n";

struct Usage {
  int bytes;
  int resident_bytes;
};

void DumpType(int index, const DTEX_SlotType& type, Usage& total) {
  PRINT_channel(kChannel, "Texture Slot Type %d Info \n", index);
  PRINT_channel(kChannel, "Number textures in this list %d \n", type.count);
  PRINT_channel(kChannel, "Width %d Format %s ClutType %d Bytes %d Mips %d Stage %d\n", type.width,
                DTEX_formatinfo(type.format).name, type.palettetype, type.bytes,
                braxel::MipLevels(type.mipword), braxel::MipStage(type.mipword));
  PRINT_channel(kChannel, "%s", kRule);

  int resident = 0;
  for (const DTEX_Texture* texture = type.newest; texture; texture = texture->older) {
    PRINT_channel(kChannel, "Texture number %d name %s currently %s", texture->number,
                  texture->name, texture->handle ? "In VRAM\n" : "Not In VRAM\n");
    if (texture->handle) ++resident;
  }

  PRINT_channel(kChannel, "Total VRAM Slots of this type %d\n", resident);
  PRINT_channel(kChannel, "Total RAM for this type %d currently loaded in video mem %d\n",
                type.count * type.bytes, resident * type.bytes);
  PRINT_channel(kChannel, "%s\n", kRule);
  total.bytes += type.count * type.bytes;
  total.resident_bytes += resident * type.bytes;
}

void DumpTotal(const char* prefix, const Usage& usage) {
  PRINT_channel(kChannel, "%sTotal RAM overall %d currently loaded in video mem %d\n", prefix,
                usage.bytes, usage.resident_bytes);
}

}  // namespace

void DTEX_dumpinfo() {
  PRINT_channel(kChannel, "Dynamic Texture manager current info\n");
  PRINT_channel(kChannel, "------------------------------------\n\n");
  Usage stages[2] = {};
  int index = 0;
  for (const DTEX_SlotType& type : DTEX_slottypes()) {
    DumpType(index++, type, stages[braxel::MipStage(type.mipword) != 0]);
  }
  DumpTotal(stages[1].bytes ? "Stage 0: " : "", stages[0]);
  if (stages[1].bytes) DumpTotal("Stage 1: ", stages[1]);
}
