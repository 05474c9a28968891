// SPDX-License-Identifier: Zlib
// The world's 4 x 4 rooms as readable text, and the checks that keep the world whole.
// Rooms are joined by openings in the middle of their shared edges: rows 8-9 between rooms
// side by side, columns 11-12 between rooms one above the other.
#include "rooms.h"

#include <cstdio>
#include <cstring>

namespace assetgen {

// Holds the world map as a 4 x 4 grid of rooms, hands out single cells of it and checks the text
// for mistakes. The table is indexed by room row, room column, line and character. WorldCell turns
// a world position into those indices and relies on lines of full length. CheckRooms therefore
// tests lengths and characters first, and goes on to the world's edge and the joins between rooms
// after that. Open and Closed are the two classes of cell those later tests rest on.
const char* const rooms[4][4][kRoomRows] = {
    {
        // Castle garden: the princess's start, a fountain under the castle wall.
        {"########################",
         "########################",
         "#TT.,,,...FFFF...,,,.TTT",
         "#T..,,,...F~~F...,,,..TT",
         "#b........F~~F.........T",
         "#.........FFFF.........T",
         "#b.........==.........bT",
         "#...,,.....==.....,,...T",
         "#...,,.....=============",
         "#..........=============",
         "#b.........==..........T",
         "#..........==...o......T",
         "#.,,.......==......,,..T",
         "#.,,.......==......,,..T",
         "#b.........==.........bT",
         "#T.........==.........TT",
         "#TT...,,...==...,,...TTT",
         "#TTTbbbbbb.==.bbbbbbTTTT"},
        // Castle gate: the moat and its bridge before the wall.
        {"########################",
         "##########FFFF##########",
         "TT~~~~~~~~~BB~~~~~~~~~TT",
         "T~~~~~~~~~~BB~~~~~~~~~~T",
         "T.........FFFF.........T",
         "T..,,.....F..F.....,,..T",
         "T..,,.....FFFF.....,,..T",
         "T..........==..........T",
         "========================",
         "========================",
         "T..........==..........T",
         "T.o........==.......o..T",
         "T..........==..........T",
         "T..PP......==......PP..T",
         "T..PP......==......PP..T",
         "T..........==..........T",
         "TT..,,.....==.....,,..TT",
         "TTTTTTTTTT.==.TTTTTTTTTT"},
        // Orchard: rows of fruit trees and the spring of the river.
        {"########################",
         "########################",
         "TT.T.T.T.....~~~~~..T.TT",
         "T..........~~~~~~~~....T",
         "T.T.T.T.T...~~~~~~~.T.TT",
         "T.............~~~.....,T",
         "T.T.T.T.T.,,...~~...T.TT",
         "T..........==..~~.....,T",
         "===============BB=======",
         "===============BB=======",
         "T.T.T.T.T..==..~~...T.TT",
         "T..........==..~~......T",
         "T.T.T.T.T..==..~~...o..T",
         "T..,,......==..~~..,,..T",
         "T.T.T.T.T..==..~~...T.TT",
         "T..........==..~~......T",
         "TT.,,......==..~~..,,.TT",
         "TTTTTTTTTT.==.T~~TTTTTTT"},
        // North-east lake with a sandy shore and an island.
        {"~~~~~~~~~~~~~~~~~~~~~~~~",
         "~~~~~~~~~~~~~~~~~~~~~~~~",
         "sss~~~~~~~~~~~~~~~~~~~~~",
         ".sssss~~~~~l~~~~~~~~~~~~",
         "..sssss~~~~~~~~~sss~~~~~",
         "T...ssss~~~~l~~sssTs~~~~",
         "T....ssss~~~~~~~sss~~~~~",
         "T.....sssss~~~~~~~~~~~~~",
         "============sss~~~~~~~~~",
         "============ssss~~~~~~~~",
         "T..........==ssss~~~~~~~",
         "T..,,......==.ssss~~~~~~",
         "T..,,......==..sssss~~~~",
         "T..........==...sss~~~~~",
         "T.o........==....ss~~~~~",
         "T..........==....ss~~~~~",
         "TT..,,.....==...sss~~~~~",
         "TTTTTTTTTT.==.PPsss~~~~~"},
    },
    {
        // West meadow with a small pond.
        {"#TTTbbbb...==...bbbbTTTT",
         "#T.........==.........TT",
         "#..,,,.....==....,,,...T",
         "#..,,,.....==....,,,...T",
         "#..........==..........T",
         "#...o...,,.==.,,...o...T",
         "#.......,,.==.,,.......T",
         "#..........==...........",
         "#..........=============",
         "#..........=============",
         "#..~~~.....==...........",
         "#.~~~~~....==...,,,....T",
         "#.~~l~~....==...,,,....T",
         "#..~~~.....==..........T",
         "#...,,.....==.....o....T",
         "#T..,,.....==..........T",
         "#TT........==........TTT",
         "#TTTTbbbbb.==.bbbbbTTTTT"},
        // Village square: stone paving round a fountain.
        {"TTTTTbbbbb.==.bbbbbTTTTT",
         "T..........FF..........T",
         "T..FFFFFFFFFFFFFFFFFF..T",
         "T..FbbFFFF~~~~FFFFbbF..T",
         "T..FFFFFFF~~~~FFFFFFF..T",
         "T..FFFFFFFFFFFFFFFFFF..T",
         "T..FFFFFFFFFFFFFFFFFF..T",
         "...FFFFFFFFFFFFFFFFFF...",
         "===FFFFFFFFFFFFFFFFFF===",
         "===FFFFFFFFFFFFFFFFFF===",
         "...FFFFFFFFFFFFFFFFFF...",
         "T..FFFFFFFFFFFFFFFFFF..T",
         "T..FbbFFFFFFFFFFFFbbF..T",
         "T..FFFFFFFFFFFFFFFFFF..T",
         "T..........FF..........T",
         "T.,,.......==.......,,.T",
         "TT,,.......==.......,,TT",
         "TTTTTbbbbb.==.bbbbbTTTTT"},
        // River crossing: the river winds south under a bridge.
        {"TTTTTTTTTT.==.T~~TTTTTTT",
         "T..........==..~~.....PT",
         "T..,,......==..~~.....PT",
         "T..,,......==...~~....PT",
         "T..........==...~~.....T",
         "T....o.....==...~~..o..T",
         "T..........==..~~......T",
         "...........==..~~.......",
         "===============BB=======",
         "===============BB=======",
         "...........==..~~.......",
         "T..........==..~~......T",
         "T..PP......==...~~..,,.T",
         "T..PP......==...~~..,,.T",
         "T..........==..~~......T",
         "T..,,......==..~~......T",
         "TT.........==..~~.....TT",
         "TTTTTTTTTT.==.T~~TTTTTTT"},
        // Rocky hills under the eastern cliff.
        {"TTTTTTTTTT.==.PPsss~~~~~",
         "P..........==....sss~~~~",
         "P..o.......==.....ss~~~~",
         "P....oo....==......s~~~#",
         "PP...o.....==.........##",
         "P..........==...o.....##",
         "P..sss.....==.........##",
         "..sssss....==....oo...##",
         "=============...o.....##",
         "=============.........##",
         "...sss.....==.....o...##",
         "P....o.....==.........##",
         "P..........==..ooo....##",
         "PP...o.....==...o.....##",
         "P..........==.........##",
         "P...oo.....==..sss....##",
         "PP.........==.sssss..###",
         "PPPPPPPPPP.==.PPPPPPP###"},
    },
    {
        // Pine forest.
        {"#PPPPbbbbb.==.bbbbbPPPPP",
         "#PPP.......==.......PPPP",
         "#PP..P.....==....P...PPP",
         "#P...PP....==...PP....PP",
         "#P.........==..........P",
         "#PP....P...==...P.....PP",
         "#P.....PP..==..PP......P",
         "#P.........==...........",
         "#P.........=============",
         "#PP........=============",
         "#P.........==...........",
         "#P...P.....==.....P....P",
         "#PP..PP....==....PP...PP",
         "#P.........==..........P",
         "#P..o......==.....,,...P",
         "#PP........==.....,,..PP",
         "#PPP.......==.......PPPP",
         "#PPPPPPPPP.==.PPPPPPPPPP"},
        // Lily ponds either side of the road.
        {"TTTTTbbbbb.==.bbbbbTTTTT",
         "T..........==..........T",
         "T.~~~~~~...==...~~~~~..T",
         "T~~~l~~~~..==..~~l~~~~.T",
         "T~~~~~~l~~.==.~~~~~~l~.T",
         "T.~~~~~~~..==..~~~~~~~.T",
         "T...~~~....==....~~~...T",
         "...........==...........",
         "========================",
         "========================",
         "...,,......==......,,...",
         "T..,,......==......,,..T",
         "T..........==..........T",
         "T.....o....==....o.....T",
         "T..bb......==......bb..T",
         "T..........==..........T",
         "TT.,,......==......,,.TT",
         "TTTTTTTTTT.==.TTTTTTTTTT"},
        // Riverside: sand banks and boulders.
        {"TTTTTTTTTT.==.T~~TTTTTTT",
         "T..........==..~~......T",
         "T..ooo.....==..~~s.....T",
         "T...o......==.s~~ss....T",
         "T..........==.s~~~s..o.T",
         "T..,,......==..s~~s....T",
         "T..,,......==...~~s....T",
         "...........==...~~......",
         "================BB======",
         "================BB======",
         "...........==...~~......",
         "T..........==...~~.....T",
         "T...PP.....==..~~......T",
         "T...PP.....==..~~..oo..T",
         "T..........==..~~......T",
         "T..,,......==..~~..,,..T",
         "TT.........==..~~.....TT",
         "TTTTTTTTTT.==.T~~TTTTTTT"},
        // Old ruins: broken walls round paved floors.
        {"PPPPPPPPPP.==.PPPPPPP###",
         "P..........==.........##",
         "P.###..###.==.###..##.##",
         "P.#FF..FF#.==.#FFFFF#.##",
         "P.#FFFFFF#.==.#F#FFF#.##",
         "P.##FF####.==.###FF##.##",
         "P...FF.....==....FF...##",
         "....FF.....==....o....##",
         "===========FFFF.......##",
         "===========FFFF.......##",
         "P..........FFFF...o...##",
         "P.#####....==....#.#..##",
         "P.#FFF#....==....#FF..##",
         "P.#F.F.....==....###..##",
         "P.##.##....==.........##",
         "P...o......==..o..,,..##",
         "PP.........==.........##",
         "PPPPPPPPPP.==.PPPPPPPP##"},
    },
    {
        // West shore of the southern sea.
        {"#PPPPPPPPP.==.PPPPPPPPPP",
         "#P.........==.........PP",
         "#..,,......==..........P",
         "#..,,......==....o.....P",
         "#..........==..........P",
         "#.....o....==..........P",
         "#..........==...........",
         "#..........==...........",
         "#..........=============",
         "#..........=============",
         "#.......................",
         "#..sss......,,......sss.",
         "#ssssssss...,,...sssssss",
         "#sssssssssssssssssssssss",
         "#~~sssssss~~~~sssssss~~~",
         "#~~~~~~~~~~~~~~~~~~~~~~~",
         "#~~~~~~l~~~~~~~~~~~l~~~~",
         "#~~~~~~~~~~~~~~~~~~~~~~~"},
        // The beach.
        {"TTTTTTTTTT.==.TTTTTTTTTT",
         "T..........==..........T",
         "T..o.......==......,,..T",
         "T..........==......,,..T",
         "T..bb......==..........T",
         "T..........==.....o....T",
         "...........==...........",
         "...........==...........",
         "========================",
         "========================",
         "........................",
         "...sss.....ss....sss....",
         "ssssssssssssssssssssssss",
         "ssssssssoossssssssssssss",
         "~~~ssssssssss~~sssssss~~",
         "~~~~~~sssss~~~~~~sss~~~~",
         "~~~~~~~~~~~~~~~~~~~~~~~~",
         "~~~~~~~~~~~~~~~~~~~~~~~~"},
        // The river mouth.
        {"TTTTTTTTTT.==.T~~TTTTTTT",
         "T..........==..~~......T",
         "T..,,......==..~~..o...T",
         "T..,,......==..~~......T",
         "T..........==..~~......T",
         "T....o.....==...~~.....T",
         "...........==...~~......",
         "...........==...~~......",
         "================BB======",
         "================BB======",
         "................~~......",
         "..ss.....sss....~~...ss.",
         "ssssssssssssss..~~ssssss",
         "sssssssssssss~~~~~ssssss",
         "~~sssssssss~~~~~~~~sss~~",
         "~~~~sssss~~~~~~~~~~~~~~~",
         "~~~~~~~~~~~~~~~~~~~~~~~~",
         "~~~~~~~~~~~~~~~~~~~~~~~~"},
        // South-east cove below a watchtower.
        {"PPPPPPPPPP.==.PPPPPPPP##",
         "P..........==.........##",
         "P..o.......==....oo...##",
         "P..........==.....o...##",
         "P...,,.....==.........##",
         "P...,,.....==..###....##",
         "P..........==..#F#....##",
         "...........==..#F#....##",
         "===============FFF....##",
         "===============FF.....##",
         "..........ss..........##",
         "P.......sssss....oo...~~",
         "ssssssssssssssss.....~~~",
         "sssssooossssssssss~~~~~~",
         "~~ssssssssss~~~ssss~~~~~",
         "~~~~~ssss~~~~~~~~~~~~~~~",
         "~~~~~~~~~~~~~~~~~~~~~~~~",
         "~~~~~~~~~~~~~~~~~~~~~~~~"},
    },
};

// Gives a cell for any position: one beyond the world's edge reads the nearest edge cell. In a map
// that passes CheckRooms those cells are Closed, so everything outside counts as Closed too.
char WorldCell(int x, int y) {
  // Clamping has to come before the split below, because division and remainder round towards
  // zero: x = -1 would give room column 0 but character -1, in front of the string.
  x = x < 0 ? 0 : x >= kWorldCols ? kWorldCols - 1 : x;
  y = y < 0 ? 0 : y >= kWorldRows ? kWorldRows - 1 : y;
  return rooms[y / kRoomRows][x / kRoomCols][y % kRoomRows][x % kRoomCols];
}

// strchr also finds the terminating zero, so a zero character would count as open; CheckRooms
// tests the length of the lines before it asks about their edge cells. A new kind of cell that may
// form an opening belongs both here and in the list of known cells in CheckRooms.
static bool Open(char c) { return std::strchr(".,=sFB", c) != nullptr; }
// Not the opposite of Open: 'T', 'P', 'o' and 'b' are in neither set. One of those on the world's
// edge fails the check, and on a shared room edge it adds nothing to an opening.
static bool Closed(char c) { return c == '#' || c == '~' || c == 'l'; }

// Returns 1 when the map passes, or 0 at the first fault after one message on stderr, so several
// mistakes take several runs to find. The order of the passes matters, as the later ones fetch
// cells by position.
int CheckRooms() {
  // r counts rooms downwards and c across, yet the messages print c first: "room 2,1" is
  // rooms[1][2], the third room of the second row.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      for (int y = 0; y < kRoomRows; ++y) {
        const char* line = rooms[r][c][y];
        // A shorter line would let WorldCell and the edge comparisons read past its end; in a
        // longer one the extra characters would go unread.
        if (std::strlen(line) != kRoomCols) {
          std::fprintf(stderr, "room %d,%d line %d is not %d cells\n", c, r, y, kRoomCols);
          return 0;
        }
        // The loop ends at the terminating zero, so strchr sees real characters here and a hit
        // means a known cell. The list is the Open and Closed sets together with the four kinds
        // that belong to neither.
        for (const char* p = line; *p; ++p)
          if (!std::strchr(".,=sF~Bl#TPob", *p)) {
            std::fprintf(stderr, "room %d,%d line %d: unknown cell '%c'\n", c, r, y, *p);
            return 0;
          }
      }
  // Tests the top and bottom rows together; the next loop does the left and right columns, so the
  // corner cells are tested twice. A 'T' here is reported as an open edge, since it is not in the
  // Closed set.
  for (int x = 0; x < kWorldCols; ++x)
    if (!Closed(WorldCell(x, 0)) || !Closed(WorldCell(x, kWorldRows - 1))) {
      std::fprintf(stderr, "world edge open at column %d\n", x);
      return 0;
    }
  for (int y = 0; y < kWorldRows; ++y)
    if (!Closed(WorldCell(0, y)) || !Closed(WorldCell(kWorldCols - 1, y))) {
      std::fprintf(stderr, "world edge open at row %d\n", y);
      return 0;
    }
  // Each room is compared with its right and its lower neighbour, which covers every shared edge
  // once: 12 between rooms side by side and 12 between rooms one above the other.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      // The last column has no room to its right, and c + 1 would index past the row.
      if (c < 3) {
        int open = 0;
        for (int y = 0; y < kRoomRows; ++y)
          open += Open(rooms[r][c][y][kRoomCols - 1]) && Open(rooms[r][c + 1][y][0]);
        if (open < 2) {
          std::fprintf(stderr, "rooms %d,%d and %d,%d share no opening\n", c, r, c + 1, r);
          return 0;
        }
      }
      // The same test for the last line of this room against the first line of the one below.
      // Between the first room and the one under it, columns 10 to 13 are Open on both sides,
      // which gives 4.
      if (r < 3) {
        int open = 0;
        // Sand counts and water does not: between the two upper rooms of the last column, columns
        // 10 to 13 and the sand at 16 to 18 give 7, and the '~' cells beside them add nothing.
        for (int x = 0; x < kRoomCols; ++x)
          open += Open(rooms[r][c][kRoomRows - 1][x]) && Open(rooms[r + 1][c][0][x]);
        if (open < 2) {
          std::fprintf(stderr, "rooms %d,%d and %d,%d share no opening\n", c, r, c, r + 1);
          return 0;
        }
      }
      // Rooms are numbered 0 to 15 along the rows, and k starts just after the current one, so
      // each pair is compared once and no room with itself. From r = 1 and c = 2, number 6, k
      // starts at 7, which is rooms[1][3]. The 16 and the 4s spell out the grid size and must
      // change with it.
      for (int k = r * 4 + c + 1; k < 16; ++k) {
        bool same = true;
        for (int y = 0; y < kRoomRows && same; ++y)
          same = std::strcmp(rooms[r][c][y], rooms[k / 4][k % 4][y]) == 0;
        if (same) {
          std::fprintf(stderr, "rooms %d,%d and %d,%d are the same\n", c, r, k % 4, k / 4);
          return 0;
        }
      }
    }
  return 1;
}

}  // namespace assetgen
