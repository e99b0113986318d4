// A fixture with the engine started on a few rows: three teams of the league and four special ones.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "database/database.h"
#include "game/base/vpath.h"
#include "game/league/create_table.h"
#include "game/league/engine.h"
#include "game/league/schema.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "support/runtime.h"
#include "support/scratch_drive.h"

class SmallLeagueTest : public RuntimeTest {
 protected:
  // Writes a table anew from a line of column names and a line for each row, divided by commas.
  static void WriteTable(const league::TableSchema& schema, std::vector<std::string> lines = {}) {
    ENV4 env;
    env4init(&env, 0, kDbVersion, sizeof env);
    env.keepExisting = 0;
    DATA4* table =
        league::CreateTable(&env, VPATH_MakePath(nullptr, "dbdata", schema.name), schema);
    for (size_t line = 1; line < lines.size(); ++line) {
      d4appendBlank(table);
      const std::vector<std::string> names = Split(lines[0]), values = Split(lines[line]);
      for (size_t i = 0; i < values.size(); ++i) {
        FIELD4* field = d4field(table, names[i].c_str());
        f4type(field) == 'N' ? f4assignInt(field, std::stoi(values[i]))
                             : f4assign(field, values[i].c_str());
      }
    }
    EXPECT_EQ(env4initUndo(&env), 0);
  }

  SmallLeagueTest() {
    using namespace league::schema;
    feglobal = {};
    GAMESETUP = {};
    WriteScratchFile("install.dat", "HD dbdata dbdata\r\nEND x\r\nENGLISH\r\n");
    WriteScratchFile("demo/dbdata/folder", "");
    INSTALL_Load();
    for (const league::TableSchema& schema : kAllTables) WriteTable(schema);
    WriteTable(
        kPlayers,
        {"PLAYERID,NAME,TEAM,ROSTERPOS,SCHOOLNUM,INJURYID,ISROM,SGAMES,SFGMADE,PFGMADE,YEARSEXP",
         "30,Corvin,1,1,2,0,T,10,50,3,4", "10,Abara,1,0,1,2,F,2,40,9,0",
         "40,Dunmore,0,0,9,0,T,0,0,1,7", "20,Bellweather,1,2,1,0,T,4,8,5,2"});
    WriteTable(kTeams,
               {"TEAMNUM,TEAMCODE,ABBREV,TEAMNAME,LOCATIONID,TEAMABR2,SEED,MAINPLAY2,DEFPLAY1,RIMR,"
                "RIMB,SGAMES,PAWINS,PHWINS",
                "0,0,NY,Otters,0,NY,5,pZipper,HALFTRAP,18,52,4,1,9",
                "2,0,LL,Herons,18,LL,0,,,0,0,0,3,0", "1,0,SA,Comets,19,SA,0,,,0,0,30,2,0",
                "40,3,FA,Unsigned", "41,1,X1,Stars", "42,6,70,Oldies,0,70", "43,10,LP,Pool"});
    WriteTable(kLocation, {"LOCATIONID,CITY,STADMODEL", "0,New Yarrow,a", "19,San Aldo,c",
                           "18,Lago Largo,b", "-1,Nowhere,z"});
    WriteTable(kSchools, {"SCHOOLID,SCHOOLNAME,SCHOOLNAMF", "2,Ashby,Zinnia", "1,Birch,Yeuse"});
    WriteTable(
        kInjury,
        {"INJURYID,INJCLASS,INJTYPE,LIKELYHOOD,MINDAYS,MAXDAYS,PLAYABLE,DJUMP,DESCRIP,DESCRIPF",
         "1,1,1,750,2,5,T,-4,Sprain,Entorse", "3,2,1,1000,30,30,F,-9,Fracture,Fracture",
         "2,1,2,250,2,5,F,-6,Bruise,Contusion"});
    se_init();
  }

  ~SmallLeagueTest() override {
    EXPECT_GE(league::Environment()->errorCode, 0);
    se_exit();
    INSTALL_Free();
  }

  // The values of a column, in the table's order.
  static std::vector<int> Values(league::Table& table, const char* column) {
    std::vector<int> values;
    table.ForEachRow([&] { values.push_back(table.Int(column)); });
    return values;
  }

 private:
  static std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> cells(1);
    for (char c : line) c == ',' ? void(cells.emplace_back()) : cells.back().push_back(c);
    return cells;
  }
};
