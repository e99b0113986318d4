// The people who made the game, in the order in which the credits roll. Headings, roles and
// suffixes are the ids of the credits' texts (credits_texts.h); a row without a role may name a
// second person. Each person's portrait is drawn by mkdata into "credits.viv".
#pragma once

#include <array>

namespace credits {

struct Maker {
  const char* first;     // for a heading, replaced by the heading's text
  const char* last;      // empty for a heading
  const char* second;    // a second person's full name, where there is no role
  const char* portrait;  // empty for none
  int heading, role, suffix;
};

constexpr int kMakerCount = 90;

// Plain ASCII, which reads the same in the game's own character set.
constexpr std::array<Maker, kMakerCount> kMakers = {{
    {"", "", "", "", 4, 0, 0},
    {"Ilse", "Marandi", "", "p01.fsh", 0, 28, 0},
    {"Teodor", "Vasku", "", "p02.fsh", 0, 27, 0},
    {"Nnamdi", "Orafor", "", "p03.fsh", 0, 26, 0},
    {"Priya", "Kalandran", "", "p04.fsh", 0, 25, 0},
    {"Joren", "Halvik", "", "p05.fsh", 0, 29, 0},
    {"Celine", "Darrow", "", "p06.fsh", 0, 35, 36},
    {"Mathis", "Ouvrard", "", "p07.fsh", 0, 35, 37},
    {"Lucia", "Ferrando", "", "p08.fsh", 0, 35, 38},
    {"Pietro", "Calvani", "", "p09.fsh", 0, 35, 39},
    {"", "", "", "", 0, 0, 0},
    {"", "", "", "", 5, 0, 0},
    {"Roswitha", "Engel", "", "p10.fsh", 0, 24, 0},
    {"Dariusz", "Wolan", "", "p11.fsh", 0, 23, 0},
    {"Hank", "Moroway", "", "p12.fsh", 0, 30, 0},
    {"", "", "", "", 0, 0, 0},
    {"", "", "", "", 1, 0, 0},
    {"Aurel", "Vintila", "", "p13.fsh", 0, 11, 0},
    {"Keiko", "Tanabe", "", "p14.fsh", 0, 12, 0},
    {"Sven", "Aaltonen", "", "p15.fsh", 0, 13, 0},
    {"Marisol", "Quintero", "", "p16.fsh", 0, 13, 0},
    {"Obi", "Nwankwo", "", "p17.fsh", 0, 10, 0},
    {"Lena", "Hartfield", "", "p18.fsh", 0, 10, 0},
    {"Ravi", "Deshwal", "", "p19.fsh", 0, 10, 0},
    {"Tomasz", "Breczko", "", "p20.fsh", 0, 10, 0},
    {"Yvette", "Solange", "", "p21.fsh", 0, 10, 0},
    {"", "", "", "", 0, 0, 0},
    {"", "", "", "", 2, 0, 0},
    {"Magnus", "Ekdahl", "", "p22.fsh", 0, 14, 0},
    {"Fiona", "Carrick", "", "p23.fsh", 0, 15, 0},
    {"Jun-seo", "Park", "", "p24.fsh", 0, 15, 0},
    {"Brannock", "Tate", "", "p25.fsh", 0, 16, 0},
    {"Esperanza", "Ruiz", "", "p26.fsh", 0, 17, 0},
    {"Kwame", "Asante", "", "p27.fsh", 0, 17, 0},
    {"Oona", "Lindqvist", "", "p28.fsh", 0, 17, 0},
    {"Dmitri", "Sablin", "", "p29.fsh", 0, 18, 0},
    {"Rhea", "Castellane", "", "p30.fsh", 0, 18, 0},
    {"Ansel", "Murch", "", "p31.fsh", 0, 41, 0},
    {"Tali", "Benzaquen", "", "p32.fsh", 0, 42, 0},
    {"", "", "", "", 0, 0, 0},
    {"", "", "", "", 3, 0, 0},
    {"Corwin", "Hale", "", "p33.fsh", 0, 19, 0},
    {"Mae", "Tillerson", "", "p34.fsh", 0, 20, 0},
    {"Desmond", "Okafor", "", "p35.fsh", 0, 20, 0},
    {"Gunnar", "Brisk", "", "p36.fsh", 0, 21, 0},
    {"Petra", "Novotna", "", "p37.fsh", 0, 22, 0},
    {"Lyle", "Vandermeer", "", "p38.fsh", 0, 43, 0},
    {"", "", "", "", 0, 0, 0},
    {"", "", "", "", 7, 0, 0},
    {"Ingrid", "Sollum", "", "p39.fsh", 0, 13, 0},
    {"Bastian", "Kehl", "", "p40.fsh", 0, 10, 0},
    {"Noor", "Haddad", "", "p41.fsh", 0, 10, 0},
    {"", "", "", "", 0, 0, 0},
    {"", "", "", "", 6, 0, 0},
    {"Wendell", "Ashby", "", "p42.fsh", 0, 31, 0},
    {"Sabine", "Roux", "", "p43.fsh", 0, 32, 0},
    {"Hiro", "Matsuda", "", "p44.fsh", 0, 34, 0},
    {"Amara", "Diallo", "", "p45.fsh", 0, 34, 0},
    {"Colm", "Fennessy", "", "p46.fsh", 0, 33, 0},
    {"Beatriz", "Lobo", "", "p47.fsh", 0, 33, 0},
    {"Yusuf", "Demir", "", "p48.fsh", 0, 33, 0},
    {"Greta", "Holm", "", "p49.fsh", 0, 33, 0},
    {"Lamar", "Pettibone", "", "p50.fsh", 0, 33, 0},
    {"Anouk", "Verbeek", "", "p51.fsh", 0, 33, 0},
    {"Ezra", "Kowalczyk", "", "p52.fsh", 0, 44, 0},
    {"Min-ji", "Seo", "", "p53.fsh", 0, 45, 0},
    {"", "", "", "", 0, 0, 0},
    {"", "", "", "", 8, 0, 0},
    {"Marcus", "Dellaway", "Terrence Obuya", "p54.fsh", 0, 0, 0},
    {"Jalen", "Whitcombe", "Dario Pellegrini", "p55.fsh", 0, 0, 0},
    {"Andre", "Fontaine", "Kofi Mensah", "p56.fsh", 0, 0, 0},
    {"Rafael", "Okonjo", "", "p57.fsh", 0, 18, 0},
    {"", "", "", "", 0, 0, 0},
    {"", "", "", "", 40, 0, 0},
    {"Hester", "Quayle", "Ambrose Quayle", "p58.fsh", 0, 0, 0},
    {"Nadia", "Ferreira", "Otto Brandauer", "p59.fsh", 0, 0, 0},
    {"Selma", "Ivarsen", "Luka Markovic", "p60.fsh", 0, 0, 0},
    {"Grace", "Adeyemi", "Tobias Lorne", "p61.fsh", 0, 0, 0},
    {"Farid", "Rahimi", "Ines Carvalho", "p62.fsh", 0, 0, 0},
    {"Maud", "Pelletier", "Rune Solberg", "p63.fsh", 0, 0, 0},
    {"Caspian", "Wilde", "Thea Morgenstern", "p64.fsh", 0, 0, 0},
    {"", "", "", "", 0, 0, 0},
    {"", "", "", "", 0, 0, 0},
    {"", "", "", "", 0, 0, 0},
    {"", "", "", "", 0, 0, 0},
    {"", "", "", "", 0, 0, 0},
    {"", "", "", "", 0, 0, 0},
    {"", "", "", "", 0, 0, 0},
    {"", "", "", "", 0, 0, 0},
    {"", "", "", "", 0, 0, 0},
}};

}  // namespace credits
