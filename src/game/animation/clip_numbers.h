// The numbers of the body clips and face clips, as the game asks for them. The front end's bank
// holds the figures' clips 0-108; a match's bank holds 109, 500 and up, and the referee's signals.
#pragma once

#include <cstdint>

namespace clip {

// The front end's figures.
inline constexpr int16_t kFrontEndStand = 9;  // a figure put on a screen
inline constexpr int16_t kShowcaseIdle = 12;  // a team's player between his moves
inline constexpr int16_t kFrontEndIdle = 64;  // 24 idles in groups of four, 64-87
inline constexpr int16_t kFrontEndIdleCount = 24;
inline constexpr int16_t kShowcaseFirst = 98;  // 98-101: the player showcase, one after another
inline constexpr int16_t kFrontEndLast = 108;

// A match.
inline constexpr int16_t kMatchStand = 109;  // a figure reset on court
inline constexpr int16_t kPresented = 500;   // the player shown over a paused match
inline constexpr int16_t kMatchIdle = 501;   // 16 idles in groups of four, 501-516
inline constexpr int16_t kMatchIdleCount = 16;
inline constexpr int16_t kIdleGroup = 4;

// Moving about. The locomotion clips are cycles whose root travels at their own ground speed.
inline constexpr int16_t kStance = 520;  // the ready stance: knees bent, hands up
inline constexpr int16_t kWalk = 521;
inline constexpr int16_t kJog = 522;
inline constexpr int16_t kRun = 523;
inline constexpr int16_t kSprint = 524;
inline constexpr int16_t kStartRun = 525;  // from standing into the run
inline constexpr int16_t kStopRun = 526;   // from the run to standing
inline constexpr int16_t kTurnLeft = 527;  // a quarter turn on the spot
inline constexpr int16_t kTurnRight = 528;
inline constexpr int16_t kBackpedal = 529;
inline constexpr int16_t kSlideLeft = 530;  // the defensive slide
inline constexpr int16_t kSlideRight = 531;

// With the ball.
inline constexpr int16_t kDribbleStand = 540;
inline constexpr int16_t kDribbleWalk = 541;
inline constexpr int16_t kDribbleRun = 542;
inline constexpr int16_t kCrossover = 543;
inline constexpr int16_t kBehindBack = 544;
inline constexpr int16_t kSpinMove = 545;
inline constexpr int16_t kTripleThreat = 546;
inline constexpr int16_t kChestPass = 550;
inline constexpr int16_t kBouncePass = 551;
inline constexpr int16_t kOverheadPass = 552;
inline constexpr int16_t kLobPass = 553;
inline constexpr int16_t kCatch = 554;
inline constexpr int16_t kCatchHigh = 555;

// Shots.
inline constexpr int16_t kJumpShot = 560;
inline constexpr int16_t kLayupRight = 561;
inline constexpr int16_t kLayupLeft = 562;
inline constexpr int16_t kDunkOneHand = 563;  // the dunks, plainest first, 563-567
inline constexpr int16_t kDunkTwoHand = 564;
inline constexpr int16_t kDunkTomahawk = 565;
inline constexpr int16_t kDunkReverse = 566;
inline constexpr int16_t kDunkWindmill = 567;
inline constexpr int16_t kDunkCount = 5;
inline constexpr int16_t kHookShot = 568;
inline constexpr int16_t kFreeThrow = 569;
inline constexpr int16_t kTipIn = 570;

// Defence and the boards.
inline constexpr int16_t kBlock = 580;
inline constexpr int16_t kSteal = 581;
inline constexpr int16_t kRebound = 582;
inline constexpr int16_t kBoxOut = 583;
inline constexpr int16_t kScreen = 584;
inline constexpr int16_t kContest = 585;

// Falls and feelings.
inline constexpr int16_t kFall = 590;
inline constexpr int16_t kGetUp = 591;
inline constexpr int16_t kCelebrate = 592;  // a fist pump
inline constexpr int16_t kCelebrateJump = 593;
inline constexpr int16_t kDejected = 594;
inline constexpr int16_t kHighFive = 595;

// The referee's signals.
inline constexpr int16_t kRefThreeTry = 666;    // one arm up, three fingers: a three is tried
inline constexpr int16_t kRefThreeGood = 667;   // both arms up: the three counts
inline constexpr int16_t kRefTwoGood = 713;     // the basket counts
inline constexpr int16_t kRefFreeThrows = 714;  // two fingers: two free throws
inline constexpr int16_t kRefNoBasket = 719;    // arms waved across: no basket
inline constexpr int16_t kRefInbound = 738;     // the arm points the way of the inbound
inline constexpr int16_t kRefFoul = 720;        // a fist held up: a foul is called
inline constexpr int16_t kRefTimeout = 721;     // the hands make a T: a time-out

}  // namespace clip

// The face clips of the face bank, 0-68.
namespace faceclip {
inline constexpr int16_t kCount = 69;
inline constexpr int16_t kFrontEndRest = 66;  // the front end's still face
inline constexpr int16_t kFrontEndIdleA = 67;
inline constexpr int16_t kFrontEndIdleB = 68;
}  // namespace faceclip
