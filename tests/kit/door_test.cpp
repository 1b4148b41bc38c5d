/*
 * Plays a scripted caller against a door and compares what comes out with exact bytes. Keys, sysop
 * events and waits are queued on the caller first, because the door calls that follow consume them
 * in that order. Take() hands over what was sent since the last Take(), while local_only holds
 * what went to the local screen alone. Running out of time or input surfaces as a CallEnded
 * exception, whose reason tells the two apart.
 */
#include "door/kit/door.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/test_door.h"

namespace {

const std::string kEsc = "\x1b";

// The value 8 is the bright bit and the lower three bits pick the colour, with red and blue in
// swapped places against ANSI. So 14 is 8 + 6, bright yellow 1;33, while 4 is red 31 and 9 is
// bright blue 1;34. A background drops the bright bit, which is why 9 gives the same 44 as 1.
TEST(DoorColours, FollowTheColourTable) {
  EXPECT_EQ(ForegroundSequence(14), kEsc + "[1;33m");
  EXPECT_EQ(ForegroundSequence(2), kEsc + "[0;32m");
  EXPECT_EQ(ForegroundSequence(4), kEsc + "[0;31m");
  EXPECT_EQ(ForegroundSequence(9), kEsc + "[1;34m");
  EXPECT_EQ(BackgroundSequence(1), kEsc + "[44m");
  EXPECT_EQ(BackgroundSequence(9), kEsc + "[44m");
  EXPECT_EQ(BackgroundSequence(6), kEsc + "[43m");
}

TEST(DoorColours, RepeatedForegroundIsSentOnceUntilABackgroundOrClear) {
  TestDoor t;
  t.door.DoorSetForeground(14);
  t.door.DoorSetForeground(14);
  EXPECT_EQ(t.caller.Take(), kEsc + "[1;33m");
  t.door.DoorSetBackground(0);
  t.door.DoorSetForeground(14);
  // Colour 14 was already in force, yet it is sent again: a background change makes the door
  // forget which foreground it sent last.
  EXPECT_EQ(t.caller.Take(), kEsc + "[40m" + kEsc + "[1;33m");
  t.door.DoorClearScreen();
  t.door.DoorSetForeground(14);
  EXPECT_EQ(t.caller.Take(), kCallerClear + kEsc + "[1;33m");
}

TEST(DoorColours, NothingIsSentWhenColourIsOff) {
  TestDoor t("JOHN", "", DoorSettings{.colour = false});
  t.door.DoorSetForeground(3);
  t.door.DoorSetBackground(1);
  t.door.DoorWrite("x");
  EXPECT_EQ(t.caller.Take(), "x");
}

TEST(DoorClearScreen, IsAFormFeedEraseAndHomeAndAFormFeedAloneWithoutAnsi) {
  TestDoor ansi;
  ansi.door.DoorClearScreen();
  EXPECT_EQ(ansi.caller.Take(), "\f" + kEsc + "[2J" + kEsc + "[H");
  ansi.door.LocalClearScreen();
  // Equality with one single clear also shows that the DoorClearScreen before it left nothing in
  // local_only.
  EXPECT_EQ(ansi.caller.local_only, "\f" + kEsc + "[2J" + kEsc + "[H");
  TestDoor plain("JOHN", "", DoorSettings{.colour = false});
  plain.door.DoorClearScreen();
  EXPECT_EQ(plain.caller.Take(), "\f");
}

TEST(DoorHotKeys, TheHelpLinesFitTheLocalScreen) {
  TestDoor t;
  // The help request is queued ahead of the key, so DoorReadKey has to serve it on the way and
  // still return the k.
  t.caller.Sysop(InputEvent::Kind::HotKeyHelp);
  t.caller.Type("k");
  EXPECT_EQ(t.door.DoorReadKey(), 'k');
  const std::string help = t.caller.local_only;
  EXPECT_NE(help.find("Alt-H"), std::string::npos) << help;
  std::size_t start = 0;
  for (std::size_t end = help.find("\r\n"); end != std::string::npos; end = help.find("\r\n", start)) {
    // The length leaves out the CR LF, so a line may fill 79 columns.
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    start = end + 2;
  }
  // After the loop start stands just past the last CR LF. It equals the size only when no
  // unterminated text follows.
  EXPECT_EQ(start, help.size()) << "every line ends with CR LF";
}

TEST(DoorPaging, MoreFollowsTheTwentyThirdLineAfterAClear) {
  TestDoor t;
  t.caller.Type("k");
  t.door.DoorClearScreen();
  for (int i = 1; i <= 22; ++i) t.door.DoorWriteLine("l");
  EXPECT_EQ(t.caller.sent.find("<More>"), std::string::npos);
  t.door.DoorWriteLine("l");
  EXPECT_TRUE(t.caller.AllTyped());
  // The prompt is six characters and is followed by six backspaces, so the last 12 bytes sent are
  // the whole prompt, and the cursor is back where it began.
  EXPECT_EQ(t.caller.sent.substr(t.caller.sent.size() - 12), "<More>\b\b\b\b\b\b");
  // The count starts again: 23 more lines before the next pause.
  t.caller.Type("k");
  for (int i = 1; i <= 22; ++i) t.door.DoorWriteLine("m");
  // The k is still unread after 22 lines, which proves that no prompt has asked for it yet. The
  // next line is the 23rd and takes it.
  EXPECT_FALSE(t.caller.AllTyped());
  t.door.DoorWriteLine("m");
  EXPECT_TRUE(t.caller.AllTyped());
}

TEST(DoorPaging, AReadKeyRestartsTheCount) {
  TestDoor t;
  t.caller.Type("a");
  for (int i = 1; i <= 20; ++i) t.door.DoorWriteLine("l");
  EXPECT_EQ(t.door.DoorReadKey(), 'a');
  // Had the read not reset the count, these lines would bring it to 42 and a prompt would have
  // appeared at the third of them.
  for (int i = 1; i <= 22; ++i) t.door.DoorWriteLine("l");
  EXPECT_EQ(t.caller.sent.find("<More>"), std::string::npos);
}

TEST(DoorReadLine, EditsWithBackspace) {
  TestDoor t;
  t.caller.Type("12\b3\r");
  EXPECT_EQ(t.door.DoorReadLine(), "13");
  // A backspace is echoed as back, blank, back, which wipes the 2 from the screen before the 3
  // takes its place.
  EXPECT_EQ(t.caller.Take(), "12\b \b3\r\n");
  // With the line still empty there is nothing to erase, so the backspace is neither kept nor
  // echoed.
  t.caller.Type("\bx\r");
  EXPECT_EQ(t.door.DoorReadLine(), "x");
  EXPECT_EQ(t.caller.Take(), "x\r\n");
}

TEST(DoorReadLine, ControlAndHighCharactersEchoAsDots) {
  TestDoor t;
  // The literal is split before the b because a hex escape takes every hex digit that follows it;
  // \x1bb would be one escape. The tab is the one control character here that is echoed as itself,
  // but the answer keeps all the bytes unchanged.
  t.caller.Type(
      std::string("a\x01\t\x7f\xc8\x1b"
                  "b\r"));
  EXPECT_EQ(t.door.DoorReadLine(), std::string("a\x01\t\x7f\xc8\x1b"
                                               "b"));
  EXPECT_EQ(t.caller.Take(), "a.\t...b\r\n");
}

TEST(DoorReadLine, KeepsAtMost255Characters) {
  TestDoor t;
  t.caller.Type(std::string(300, 'x') + "\r");
  EXPECT_EQ(t.door.DoorReadLine(), std::string(255, 'x'));
  // The limit applies to what is kept, not to the echo: all 300 characters are sent back although
  // 45 of them are dropped.
  EXPECT_EQ(t.caller.Take(), std::string(300, 'x') + "\r\n");
}

// A semicolon splits a typed line into answers. The first read echoes the whole line as typed and
// returns the first piece; later reads take the held pieces without waiting and echo each as if it
// had just been typed.
TEST(DoorReadLine, StackedAnswersComeOneAtATime) {
  TestDoor t;
  t.caller.Type("12;y;;z\r");
  EXPECT_EQ(t.door.DoorReadLine(), "12");
  EXPECT_EQ(t.caller.Take(), "12;y;;z\r\n");
  EXPECT_EQ(t.door.DoorReadLine(), "y");
  EXPECT_EQ(t.caller.Take(), "y\r\n");
  // The empty piece between the two semicolons counts as an answer of its own, like a bare Enter.
  EXPECT_EQ(t.door.DoorReadLine(), "");
  EXPECT_EQ(t.door.DoorReadLine(), "z");
  EXPECT_TRUE(t.caller.AllTyped());
  t.caller.Type("\r");
  EXPECT_EQ(t.door.DoorReadLine(), "");
}

// A closing semicolon ends the last piece and does not open another: "12;" is one answer, while
// "12;;" is 12 and then an empty one.
TEST(DoorReadLine, ALineEndingInASemicolonHoldsNothingBackAfterItsLastPiece) {
  struct Case {
    const char* typed;
    std::vector<std::string> answers;  // answered without waiting, in order
  };
  const Case cases[] = {
      {"12;", {"12"}},
      {"12;y;", {"12", "y"}},
      {"12;;", {"12", ""}},
      {";y", {"", "y"}},
  };
  for (const auto& c : cases) {
    TestDoor t;
    t.caller.Type(std::string(c.typed) + "\r");
    for (const auto& answer : c.answers) EXPECT_EQ(t.door.DoorReadLine(), answer) << c.typed;
    EXPECT_TRUE(t.caller.AllTyped()) << c.typed;
    // Nothing is left: the next read waits for keys.
    t.caller.Type("next\r");
    // Drops the echo of the earlier answers, so the last check sees only the echo of the new line.
    // A leftover piece would be returned in place of "next".
    t.caller.Take();
    EXPECT_EQ(t.door.DoorReadLine(), "next") << c.typed;
    EXPECT_EQ(t.caller.Take(), "next\r\n") << c.typed;
  }
}

std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

TEST(DoorShowFile, AFileThatCannotBeOpenedIsOneLine) {
  TestDoor missing;
  missing.door.DoorShowFile("VRules.txt");
  EXPECT_EQ(missing.caller.Take(), "File VRules.txt missing - please inform sysop\r\n");
  // A folder of that name cannot be opened as a file either: the same line,
  // and the door goes on.
  TestDoor folder;
  std::filesystem::create_directory(folder.dir.Path() / "VRules.txt");
  folder.door.DoorShowFile("VRules.txt");
  EXPECT_EQ(folder.caller.Take(), "File VRules.txt missing - please inform sysop\r\n");
  // Nor a FIFO (whose open would wait for a writer) or an endless device.
  TestDoor fifo;
  ASSERT_EQ(::mkfifo((fifo.dir.Path() / "VRules.txt").c_str(), 0644), 0);
  fifo.door.DoorShowFile("VRules.txt");
  EXPECT_EQ(fifo.caller.Take(), "File VRules.txt missing - please inform sysop\r\n");
  TestDoor device;
  std::filesystem::create_symlink("/dev/zero", device.dir.Path() / "VRules.txt");
  device.door.DoorShowFile("VRules.txt");
  EXPECT_EQ(device.caller.Take(), "File VRules.txt missing - please inform sysop\r\n");
  // Nor a link that leads back to itself.
  TestDoor loop;
  std::filesystem::create_symlink("VRules.txt", loop.dir.Path() / "VRules.txt");
  loop.door.DoorShowFile("VRules.txt");
  EXPECT_EQ(loop.caller.Take(), "File VRules.txt missing - please inform sysop\r\n");
}

TEST(DoorShowFile, ALinkedTextIsShownAndAHugeOneIsReadOnlyAsFarAsItIsPaged) {
  TestDoor linked;
  TempDir elsewhere;
  elsewhere.WriteBytes("rules.txt", "linked rules\r\n");
  std::filesystem::create_symlink(elsewhere.Path() / "rules.txt", linked.dir.Path() / "VRules.txt");
  linked.door.DoorShowFile("VRules.txt");
  EXPECT_EQ(linked.caller.Take(), "linked rules\r\n" + kEsc + "[0;37m");
  // A sparse text of a gigabyte: Stop at the first prompt, and what was
  // sent is the first page.
  TestDoor huge;
  {
    std::ofstream text(huge.dir.Path() / "VRules.txt", std::ios::binary);
    text << NumberedLines(30);
  }
  std::filesystem::resize_file(huge.dir.Path() / "VRules.txt", std::uintmax_t{1} << 30);
  huge.caller.Type("s");
  huge.door.DoorShowFile("VRules.txt");
  const std::string sent = huge.caller.Take();
  EXPECT_EQ(sent.substr(0, NumberedLines(23).size()), NumberedLines(23));
  // The 23 lines are 198 bytes (9 of 8 bytes and 14 of 9), so the bound leaves room for the prompt
  // but not for text read far ahead.
  EXPECT_LT(sent.size(), 1000U);
}

TEST(DoorShowFile, PromptsEveryTwentyThreeLinesAndStopsOnS) {
  TestDoor t;
  t.dir.WriteBytes("VRules.txt", NumberedLines(50));
  t.door.DoorSetForeground(15);
  // Throws away the colour sequence, so that the comparison below starts with the file's first
  // line.
  t.caller.Take();
  t.caller.Type("xs");
  t.door.DoorShowFile("VRules.txt");
  const std::string prompt = "Continue,Stop,Non-stop ? " + std::string(26, '\b');
  const std::string expected = NumberedLines(23) + prompt + NumberedLines(46).substr(NumberedLines(23).size()) + prompt;
  EXPECT_EQ(t.caller.Take(), expected);
  EXPECT_NE(t.caller.local_only.find(kEsc + "[K"), std::string::npos);
}

TEST(DoorShowFile, NonStopShowsTheRestWithoutPrompts) {
  TestDoor t;
  t.dir.WriteBytes("VNstruct.txt", kEsc + "[1;31m" + NumberedLines(70) + "last, no line end");
  t.caller.Type("n");
  t.door.DoorShowFile("VNstruct.txt");
  const std::string sent = t.caller.Take();
  // First and last find agree when there is one prompt, where 70 lines would otherwise bring three
  // (after 23, 46 and 69). That the n was consumed shows the prompt did come.
  EXPECT_EQ(sent.find("Continue"), sent.rfind("Continue"));
  EXPECT_NE(sent.find("last, no line end" + kEsc + "[0;37m"), std::string::npos);
  EXPECT_TRUE(t.caller.AllTyped());
}

TEST(DoorShowFile, CtrlKClosesTheFileAndCtrlSPauses) {
  TestDoor t;
  t.dir.WriteBytes("VRules.txt", NumberedLines(5));
  // Ctrl-S holds the output until the a arrives, and Ctrl-K then closes the file with two of its
  // five lines sent. The line end and the colour reset are still sent after a close.
  t.caller.TypeAhead("\x13");
  t.caller.Type("a");
  t.caller.TypeAhead("\x0b");
  t.door.DoorShowFile("VRules.txt");
  EXPECT_EQ(t.caller.Take(), NumberedLines(2) + "\r\n" + kEsc + "[0;37m");
}

TEST(DoorShowFile, PagingOfWriteLineIsOffDuringTheFile) {
  TestDoor t;
  t.dir.WriteBytes("VRules.txt", NumberedLines(20));
  t.door.DoorShowFile("VRules.txt");
  // The 20 file lines and these 22 would pass the limit of 23 if the file counted towards it.
  for (int i = 0; i < 22; ++i) t.door.DoorWriteLine("x");
  EXPECT_EQ(t.caller.sent.find("<More>"), std::string::npos);
}

TEST(DoorLimits, TimeUpEndsTheCallWithTheKitMessage) {
  TestDoor t("JOHN", "", DoorSettings{.minutes_allowed = 2});
  t.caller.Wait(std::chrono::minutes(3));
  try {
    t.door.DoorReadKey();
    FAIL();
  } catch (const CallEnded& ended) {
    EXPECT_EQ(ended.WhyEnded(), CallEnded::Reason::TimeUp);
  }
  EXPECT_EQ(t.caller.Take(), "(*** Time limit exceeded ***)\r\n");
}

TEST(DoorLimits, IdleCallerIsWarnedOnceThenDropped) {
  TestDoor t;
  // Nine and a half minutes of silence bring the bell but not the drop. The k then restarts the
  // idle clock, so the eleven minutes below are measured from it and bring a new bell first.
  t.caller.Wait(std::chrono::minutes(9) + std::chrono::seconds(30));
  t.caller.Type("k");
  EXPECT_EQ(t.door.DoorReadKey(), 'k');
  EXPECT_EQ(t.caller.Take(), "\a");
  t.caller.Wait(std::chrono::minutes(11));
  EXPECT_THROW(t.door.DoorReadKey(), CallEnded);
  EXPECT_EQ(t.caller.Take(), "\a(*** Time limit exceeded ***)\r\n");
}

TEST(DoorLimits, SysopArrowsChangeTheTimeLeft) {
  TestDoor t("JOHN", "", DoorSettings{.minutes_allowed = 10});
  t.caller.Sysop(InputEvent::Kind::MoreTime);
  t.caller.Type("k");
  // Sysop events take effect while the door waits for a key, so a read is needed before the time
  // can be checked. An arrow is worth two minutes: 10 becomes 12, and two steps down give 8.
  t.door.DoorReadKey();
  EXPECT_EQ(t.door.MinutesLeft(), 12);
  t.caller.Sysop(InputEvent::Kind::LessTime);
  t.caller.Sysop(InputEvent::Kind::LessTime);
  t.caller.Type("k");
  t.door.DoorReadKey();
  EXPECT_EQ(t.door.MinutesLeft(), 8);
  EXPECT_EQ(t.caller.last_status.minutes_left, 8);
}

TEST(DoorLimits, EndOfInputIsCarrierLoss) {
  TestDoor t;
  try {
    t.door.DoorReadLine();
    FAIL();
  } catch (const CallEnded& ended) {
    EXPECT_EQ(ended.WhyEnded(), CallEnded::Reason::CarrierLost);
  }
}

TEST(DoorOutput, IsFlushedOnlyBeforeAWait) {
  TestDoor t;
  t.caller.Type("k");
  for (int i = 0; i < 18; ++i) {
    t.door.DoorSetForeground(i % 16);
    t.door.DoorWriteLine("board line");
  }
  t.door.DoorReadKey();
  // The 18 lines stay under the paging limit, so the key read is the only wait, and all the output
  // goes out in one write.
  EXPECT_EQ(t.caller.writes, 1);
}

}  // namespace
