#include <algorithm>
#include <string>
#include <utility>

#include "tests/download/DownloadDesk.h"
#include "tests/download/ScriptedFtpServer.h"

namespace orvanto {
namespace {

constexpr const char* kFtpUrl = "ftp://anna:secret@10.1.2.3:2100/sub/file";
constexpr const char* kLogIn = "c|220 a|> USER anna|331 b|> PASS secret|230 c";
constexpr const char* kData = "|> TYPE I|200 e|> PASV|227 (10,0,0,5,4,1)|+";
const std::string kGo = std::string("|> CWD sub|250 d") + kData;
const std::string kSize = "|> CWD sub|250 d|> TYPE I|200 e|> SIZE file|";
constexpr const char* kFetch = "|> RETR file|150 f|D abc|.|226 g";

// What is there, what the server says, the box with its answer, what is there then, and how it
// ends.
TEST(FtpPath, GoesFromTheConnectionToTheFile) {
  const std::string connecting = "Error occured while conencting to server: \r\n10.1.2.3";
  const std::string changing = "Error occured while changing server directory to: \r\nsub";
  const std::string returned = "Server returned the following error:\r\n";
  const std::string broken = returned + "The other side has broken the connection\r\n";
  const std::string logIn = kLogIn;
  const struct {
    const char* before;
    std::string script;
    std::string box;
    Answer answer;
    const char* outcome;
    bool compat = false;
  } kCases[] = {
      {"xyz", logIn + kGo + "|> REST 3|350 r" + kFetch, "", {}, "xyzabc[whole]"},
      {"xyz",
       logIn + kSize + "213 3" + kData + "|> REST 3|350 r|> RETR file|150 f|.|226 g",
       "",
       {},
       "xyz[whole]",
       true},
      {"xyz", logIn + kGo + "|> REST 3|504 r", kNoResuming, Answer::Ok, "xyz[No Resuming Support]"},
      {"", "c|421 full|" + logIn + kGo + kFetch, connecting, Answer::Retry, "abc[whole]"},
      {"", "c|421 full", connecting, Answer::Cancel, "none[The file was not fetched.]"},
      {"", logIn + "|> CWD sub|550 x" + kGo + kFetch, changing, Answer::Retry, "abc[whole]"},
      {"", logIn + kGo + "|> RETR file|550 no" + kData + kFetch, returned + "550 no\r\n",
       Answer::Retry, "abc[whole]"},
      {"", logIn + kGo + "|> RETR file|150 f|D ab|x|" + logIn + kGo + kFetch, broken, Answer::Retry,
       "abc[whole]"}};
  for (const auto& [before, script, box, answer, outcome, compat] : kCases) {
    DownloadDesk desk;
    desk.switches.compat = compat;
    ScriptedFtpServer server(desk);
    desk.settings.WriteSetting("Internet", "FTP PASV", "1");
    if (*before != '\0') desk.files.contents[kPath] = before;
    if (!box.empty()) desk.Expect(box, answer);
    server.Says(script);
    desk.below = true;
    desk.downloads.BeginDownload(kFtpUrl);
    desk.loop.Advance(2000);
    EXPECT_EQ(server.Control().GetState(), TcpSocket::State::Closed);
    desk.below = false;
    desk.loop.Advance(2000);
    EXPECT_EQ(desk.File() + desk.ends, outcome) << script;
    EXPECT_TRUE(server.script.empty()) << server.script.front();
    EXPECT_EQ(server.Control().tried.back().second, 2100);
    EXPECT_EQ(desk.Shown(), std::string(outcome).ends_with("[whole]") ? "x--x Download Completed"
                                                                      : "x--- Download Aborted");
  }
}

// Stop, the closing of the window and the end of the program, in every wait.
TEST(FtpPath, EndsInsideEveryWait) {
  const std::string script = kLogIn + kSize + "213 3" + kData + kFetch;
  const auto steps = static_cast<std::size_t>(std::count(script.begin(), script.end(), '|'));
  for (const char how : {'S', 'u', 'q'}) {
    for (std::size_t left = steps; left > 0; --left) {
      DownloadDesk desk;
      ScriptedFtpServer server(desk);
      desk.switches.compat = true;
      server.Says(script);
      server.each = [&] {
        if (server.script.size() != left) return;
        server.script.clear();
        EXPECT_TRUE(how != 'S' || desk.window.cmdStop.Press());
        EXPECT_TRUE(how != 'u' || desk.window.Close());
        if (how == 'q') desk.loop.Quit();
      };
      desk.downloads.BeginDownload(kFtpUrl);
      desk.downloads.BeginDownload("http://host/next");
      desk.loop.Advance(2000);
      EXPECT_EQ(desk.ends.substr(0, desk.ends.find(']')),
                how == 'q' ? "[The file was not fetched." : "[Download Aborted");
      EXPECT_EQ(desk.Http().GetState(), TcpSocket::State::Connecting);
      EXPECT_EQ(server.Control().GetState(), TcpSocket::State::Closed);
      EXPECT_EQ(desk.files.open, 0);
    }
  }
}

TEST(FtpPath, GoesOnAfterAPauseWhenTheOldPathHasReturned) {
  DownloadDesk desk;
  desk.switches.compat = true;
  ScriptedFtpServer server(desk);
  server.Says(kLogIn + kSize + "213 100" + kData + "|> RETR file|150 f|D abc|> ABOR|426 x|226 y|" +
              kLogIn + kSize + "502 no" + kData + "|> REST 3|350 r|> RETR file|150 f|D de|.|226 g");
  std::string pressAt = "> ABOR";
  server.each = [&] {
    if (server.script.empty() || server.script.front() != pressAt) return;
    // Again while the old path waits for the answer.
    pressAt = pressAt == "> ABOR" ? "226 y" : "";
    EXPECT_TRUE(desk.window.cmdPause.Press());
  };
  desk.downloads.BeginDownload(kFtpUrl);
  desk.loop.Advance(2000);
  EXPECT_EQ(desk.File() + desk.ends, "abcde[The connection ended at byte 5 of 100.]");
  EXPECT_EQ(desk.Shown(), "xx-- The connection ended at byte 5 of 100.");
  EXPECT_EQ(server.Data().tried.back().first, Ipv4{0x0A010203});
}

}  // namespace
}  // namespace orvanto
