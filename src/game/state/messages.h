// The game's private window messages.
#pragma once

#include "platform/types.h"

// To the main window. lparam: the control's descriptor; the answer is its window.
constexpr UINT kMsgCreatePanel = 1524;
constexpr UINT kMsgCreateButton = 1552;
constexpr UINT kMsgCreateMultiButton = 1556;
constexpr UINT kMsgCreateSlider = 1557;
constexpr UINT kMsgCreateText = 1559;
constexpr UINT kMsgCreateBanner = 1564;
constexpr UINT kMsgCreateArt = 1565;
constexpr UINT kMsgCreateLogo = 1567;
constexpr UINT kMsgCreateRectangle = 1569;
constexpr UINT kMsgCreatePortrait = 1571;
constexpr UINT kMsgCreateDataGrid = 1573;
constexpr UINT kMsgCreateProgressBar = 1584;
constexpr UINT kMsgCreateCheckBox = 1585;
constexpr UINT kMsgCreateMovie = 1588;

// Others to the main window.
constexpr UINT kMsgDestroyControl = 1527;  // lparam: the window
constexpr UINT kMsgMarkAllDirty = 1534;
constexpr UINT kMsgResubmitAll = 1535;
constexpr UINT kMsgInputChanged = 1538;  // wparam: user | InputChange << 16; lparam: INPUTDEVICE*
constexpr UINT kMsgDragStarted = 1540;   // wparam: a window; lparam: a point in it
constexpr UINT kMsgDragEnded = 1541;
constexpr UINT kMsgIdleTimeout = 1544;
constexpr UINT kMsgAttractChanged = 1545;
constexpr UINT kMsgTransitionDone = 1549;

enum InputChange { kInputKeyboard, kInputJoystick, kInputConnected, kInputDisconnected };

// To controls.
constexpr UINT kMsgPointerEntered = 1525;   // lparam: screen point
constexpr UINT kMsgPointerLeft = 1526;      // lparam: point in the control
constexpr UINT kMsgSubmitPanelRect = 1533;  // lparam: RECT*
constexpr UINT kMsgSetDirty = 1536;         // wparam: 1 or 0
constexpr UINT kMsgKeepLit = 1539;          // wparam: 1 while the button's list is open, then 0
constexpr UINT kMsgSetColour = 1542;        // wparam: which; lparam: colour; answers the old one
constexpr UINT kMsgGetSurface = 1543;
constexpr UINT kMsgSetInactiveLook = 1546;
constexpr UINT kMsgBeginEditing = 1547;
constexpr UINT kMsgEndEditing = 1548;
constexpr UINT kMsgSetHint = 1550;           // lparam: a text, which is kept by pointer
constexpr UINT kMsgGetHint = 1551;           // wparam: size; lparam: buffer
constexpr UINT kMsgSetClickInterval = 1555;  // lparam: milliseconds; answers the old one
constexpr UINT kMsgAttachPartner = 1558;
constexpr UINT kMsgFitToText = 1560;
constexpr UINT kMsgSetStyle = 1561;
constexpr UINT kMsgGetStyle = 1562;
constexpr UINT kMsgSetTextBackground = 1563;
constexpr UINT kMsgSetPicture = 1566;
constexpr UINT kMsgSetLogo = 1568;
constexpr UINT kMsgSetPortrait = 1570;
constexpr UINT kMsgLinkPortraitTexts = 1572;
constexpr UINT kMsgFirstGridMessage = 1574;  // the data grid names its own, up to 1583
constexpr UINT kMsgSetChecked = 1586;
constexpr UINT kMsgGetChecked = 1587;
constexpr UINT kMsgPlayMovie = 1589;  // wparam: file name

// Codes that a control passes to its notify callback.
constexpr UINT kMsgLeftClicked = 1528;  // the three parts of a multi-button
constexpr UINT kMsgMiddleClicked = 1529;
constexpr UINT kMsgRightClicked = 1530;
constexpr UINT kMsgLogoClicked = 1531;
constexpr UINT kMsgPressedLookOff = 1553;
constexpr UINT kMsgPressedLookOn = 1554;

// To the main window, from the network's threads, and for shared changes in a local game too.
enum MPMSG : UINT {
  kMsgSessionEvent = 1590,  // wparam: the connection manager's event
  kMsgConnectionLost = 1591,
  kMsgPlayerConnected = 1592,
  kMsgLobbyChanged = 1593,  // lparam: entries
  kMsgSetOption = 1594,     // wparam: option id; lparam: slot << 16 | value
  kMsgOptionChanged = 1595,
  kMsgCallTimeout = 1596,    // wparam: side
  kMsgTimeoutCalled = 1597,  // lparam: time-outs left
  kMsgSetLineup = 1598,      // lparam: LINEUPDATA*, which the handler frees
  kMsgLineupChanged = 1599,
  kMsgSetStrategy = 1600,  // lparam: MPSTRATEGY*
  kMsgStrategyChanged = 1601,
  kMsgSetMatchup = 1602,  // lparam: MPMATCHUP*
  kMsgMatchupChanged = 1603,
  kMsgBlockAcknowledged = 1609,  // wparam: block id
  kMsgBlockReceived = 1610,
  kMsgSendProgress = 1611,  // lparam: size << 16 | bytes done
  kMsgReceiveProgress = 1612,
  kMsgRemoteControllers = 1613,
  kMsgRulesReceived = 1614,
  kMsgReadyChanged = 1615,  // wparam: 1 for the other machine; lparam: ready
  kMsgBothReady = 1616,
  kMsgVersionEqual = 1617,
  kMsgVersionDifferent = 1618,  // wparam: the other version; lparam: ours
  kMsgConnectFinished = 1621,
};

// To the main window, from the screens at the end of a game. 1621 is also the network's.
enum ENDGAMEMSG : UINT {
  kMsgSeasonTurnedOver = 1537,  // the victory pop-up's worker is done
  kMsgRematchWinnersBall = 1621,
  kMsgRematchShootForBall = 1622,
  kMsgSelectNewPlayers = 1623,
  kMsgLeaveOneOnOne = 1624,
  kMsgStayOnVictory = 1625,
};
