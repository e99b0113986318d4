// What start-up checks before anything is loaded, which is why its texts are not in a table.

#include <cstdlib>
#include <string>

#include "game/base/language.h"
#include "game/shell/application.h"
#include "game/state/feglobal.h"
#include "game/state/game_files.h"
#include "platform/file.h"
#include "platform/folder.h"
#include "platform/message_box.h"
#include "platform/text.h"

namespace {

constexpr uint64_t kEnoughKilobytes = 75'000;
constexpr DWORD kEnoughClusters = 150;

using Texts = const char* [kLanguageCount];

constexpr Texts kNoAccess = {
    "Cannot access hard drive.",          "Kann nicht auf die Festplatte zugreifen.",
    "Accès impossible au disque dur.",    "No se puede acceder al disco duro.",
    "Non posso accedere al disco fisso.",
};

constexpr Texts kDriveFull = {
    "Your hard drive is full.  Please delete some files.",
    "Ihre Festplatte ist voll. Bitte löschen Sie einige Dateien.",
    "Le disque dur est saturé. Veuillez supprimer quelques fichiers.",
    "Tu disco duro está lleno. Por favor borra algunos archivos.",
    "Il disco fisso è pieno. Cancella qualche file.",
};

constexpr Texts kLittleSpace = {
    "You have less than 75 MB free on your hard drive.  You may encounter problems running "
    "Kov Zuno 2000.  Would you like to run Kov Zuno 2000 anyway?",
    "Sie haben weniger als 75 MB freien Festplattenplatz.  Möglicherweise treten Probleme beim "
    "Spiel von Kov Zuno 2000 auf.  Möchten Sie Kov Zuno 2000 trotzdem spielen?",
    "Vous avez moins de 75 Mo d'espace libre sur le disque dur. Vous risquez de rencontrer des "
    "problèmes d'utilisation de Kov Zuno 2000.  Voulez-vous quand même lancer Kov Zuno 2000 ?",
    "Tienes menos de 75 MB libres en tu disco duro.  Puedes tener problemas al ejecutar "
    "Kov Zuno 2000.  ¿Quieres ejecutar Kov Zuno de todos modos?",
    "Hai meno di 75 MB libero sul disco fisso.\nPotresti avere dei problemi ad eseguire "
    "Kov Zuno 2000.  Vuoi avviarlo comunque?",
};

Language LanguageOfLastLine(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  const std::string_view line = text.substr(text.rfind('\n') + 1);
  for (int language = 0; language < kLanguageCount; ++language)
    if (platform::StartsWithNoCase(line, kLanguageWords[language])) return Language(language);
  return kEnglish;
}

int Tell(const Texts& texts, UINT style) {
  const std::string text = platform::FromUtf8(texts[feglobal.language]);
  return MessageBoxA(nullptr, text.c_str(), kApplicationTitle, style);
}

[[noreturn]] void Refuse(const Texts& texts) {
  Tell(texts, MB_OK | MB_ICONHAND);
  std::exit(EXIT_FAILURE);
}

}  // namespace

void APP_CheckFreeSpace(uint64_t cluster_bytes, uint32_t free_clusters) {
  const uint64_t kilobytes = cluster_bytes * free_clusters / 1024;
  if (kilobytes == 0) Refuse(kDriveFull);
  if (kilobytes >= kEnoughKilobytes && free_clusters >= kEnoughClusters) return;
  if (Tell(kLittleSpace, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) std::exit(EXIT_SUCCESS);
}

void APP_CheckSystem() {
  feglobal.language =
      LanguageOfLastLine(platform::ReadWholeFile(gamefile::kInstallTable).value_or(""));

  const char root[] = {platform::ToUpper(feglobal.programfolder[0]), ':', '\\', '\0'};
  DWORD sectors, sector_bytes, free_clusters, total_clusters;
  if (!GetDiskFreeSpaceA(root, &sectors, &sector_bytes, &free_clusters, &total_clusters))
    Refuse(kNoAccess);
  APP_CheckFreeSpace(uint64_t{sectors} * sector_bytes, free_clusters);
}
