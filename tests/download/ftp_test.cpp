#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "download/ftp/CFtpConnection.h"
#include "tests/download/DownloadDesk.h"

namespace orvanto {
namespace {

// An FTP server that follows a script. Serves the last client that was made.
struct ScriptedFtpServer {
  explicit ScriptedFtpServer(FakePlatform& clients)
      : platform(clients), server(clients.loop.NewTimer([this] { Serve(); })) {
    server->Start(std::chrono::milliseconds(10));
  }

  FakeSocketHost::Socket& Control() { return **std::next(platform.sockets.sockets.rbegin()); }
  FakeSocketHost::Socket& Data() { return *platform.sockets.sockets.back(); }

  // The steps stand between bars.
  void Says(const std::string& steps) {
    std::istringstream rest(steps);
    for (std::string step; std::getline(rest, step, '|');) script.push_back(step);
  }

  // One step every ten milliseconds: "> x" waits until the client has sent x; "c" that it
  // connects; "x" closes the control connection; "+" connects, "D x" sends, "." closes, "!" breaks
  // the data connection. Any other step is a reply.
  void Serve() {
    ++ticks;
    if (each) each();
    if (script.empty() || platform.sockets.sockets.size() < 2) return;
    const std::string step = script.front();
    const bool heeds = step.starts_with("> ");
    const std::string line = step.substr(heeds ? 2 : 0) + "\r\n";
    if (heeds && Control().sent.size() < line.size()) return;
    if (step == "c" && Control().GetState() != TcpSocket::State::Connecting) return;
    script.pop_front();
    if (heeds) {
      EXPECT_EQ(Control().Sent(), line);
    } else if (step == "c") {
      Control().Connected();
    } else if (step == "x") {
      Control().PeerCloses();
    } else if (step == "+") {
      if (!Data().PeerConnects()) Data().Connected();
    } else if (step.starts_with("D ")) {
      Arrives(Data(), step.substr(2));
    } else if (step == ".") {
      Data().PeerCloses();
    } else if (step == "!") {
      Data().receiveError = 10054;
      Data().Receive();
    } else {
      for (std::size_t i = 0; i < line.size(); i += atOnce) {
        Arrives(Control(), line.substr(i, atOnce));
      }
    }
  }

  // Nothing does where nobody is connected.
  static void Arrives(FakeSocketHost::Socket& socket, const std::string& bytes) {
    if (socket.GetState() == TcpSocket::State::Connected) socket.PeerSends(bytes);
  }

  FakePlatform& platform;
  std::unique_ptr<Timer> server;
  std::deque<std::string> script;
  std::size_t atOnce = std::string::npos;  // bytes of a reply
  std::function<void()> each;              // time that the server looks
  int ticks = 0;
};

constexpr const char* kLogIn = "c|220 hello|> USER anna|331 who|> PASS secret|230 in";
constexpr const char* kPassive = "> TYPE I|200 ok|> PASV|227 here (10,0,0,5,4,1)|+|";
constexpr const char* kTimeOut =
    "A time-out occurred while communicating with the server.The server took too long to "
    "respond.\r\n\r\nWould you like to wait for server response?";

struct Desk : FakePlatform, ScriptedFtpServer {
  explicit Desk(const std::string& begin = kLogIn)
      : ScriptedFtpServer(static_cast<FakePlatform&>(*this)) {
    ftp = std::make_unique<CFtpConnection>(
        CFtpConnection::Services{loop, sockets, files, clock, messageBoxes});
    ftp->FtpServer = "10.1.2.3";
    ftp->UserName = "anna";
    ftp->Password = "secret";
    ftp->PassiveMode = true;
    ftp->StateChanged = [this](CFtpConnection::State state) {
      const std::string number = std::to_string(static_cast<int>(state));
      states += number;
      log += "(" + number + ")";
    };
    ftp->DownloadProgress = [this](std::uint64_t bytes) {
      log += "[" + std::to_string(bytes) + "]";
    };
    ftp->UploadProgress = ftp->DownloadProgress;
    ftp->ReplyMessage = [this](const std::string& lines) { log += lines; };
    begin == kLogIn ? LogIn() : Says(begin);
  }
  Desk& Says(const std::string& steps) {
    ScriptedFtpServer::Says(steps);
    return *this;
  }
  Desk& LogIn() {
    EXPECT_TRUE(Says(kLogIn).ftp->Connect());
    log.clear();
    return *this;
  }

  // What became of a method: the error's number and source.
  std::string Outcome(bool succeeded) const {
    const std::string source = ftp->GetFtpErrorSource();
    if (succeeded) return "true" + source;
    return std::to_string(ftp->FtpGetLastError()) + " " + source.substr(source.find('.') + 1);
  }
  std::string Fetch(std::uint64_t offset = 0) {
    return Outcome(ftp->DownloadFile("big", "C:\\big", offset));
  }

  std::unique_ptr<CFtpConnection> ftp;
  std::string states;
  std::string log;  // states in (), progress in [], lines
};

// Name and password, what the server says, and the outcome with the states until then.
TEST(FtpClient, LogsIn) {
  const char* const kCases[][3] = {
      {"anna x", "220-a\r\n 220 b\r\n220 c|> USER anna|331 d|> PASS x|230-e\r\n230 f", "true01234"},
      {"anna x", "120 soon|220 hello|> USER anna|230 in", "true01234"},
      {" ", "220 a|> USER anonymous|331 b|> PASS anonymous@example.com|230 c", "true01234"},
      {"anna ", "220 hello", "62 Connect0123"},
      {"anna x", "220 hello|> USER anna|332 who", "39 ProcessUSERCommand0123"},
      {"anna x", "220 hello|> USER anna|331 who|> PASS x|202 in", "0 ProcessPASSCommand0123"},
      {"anna x\r\nNOOP", "220 hello|> USER anna|331 who", "48 ProcessPASSCommand0123"},
      {"anna x", "421 full|x", "41 Connect012"},
      {"anna x", "x", "9 Connect012"}};
  for (const auto& [who, script, outcome] : kCases) {
    for (const std::size_t atOnce : {std::string::npos, std::size_t{1}}) {
      Desk desk(std::string("c|") + script);
      desk.atOnce = atOnce;
      const std::string words = who;
      desk.ftp->UserName = words.substr(0, words.find(' '));
      desk.ftp->Password = words.substr(words.find(' ') + 1);
      const bool done = desk.ftp->Connect();
      EXPECT_EQ(desk.Outcome(done) + desk.states, outcome) << script;
      EXPECT_EQ(desk.log.find("PASS x"), std::string::npos);
    }
  }
  Desk unknown("");
  unknown.ftp->FtpServer = "nowhere";
  EXPECT_EQ(unknown.Outcome(unknown.ftp->Connect()), "15 Connect");
}

// Every method that is one command, or two, and every code.
TEST(FtpClient, ComparesTheReplyWithWhatIsExpected) {
  using F = CFtpConnection;
  const std::pair<const char*, bool (*)(F&)> kMethods[] = {
      {"> PWD|257 \"a\" is it", [](F& ftp) { return ftp.GetCurrentDirectory(); }},
      {"> CWD x y|250-a\r\n250 x", [](F& ftp) { return ftp.SetCurrentDirectory("x y"); }},
      {"> CDUP|250 x", [](F& ftp) { return ftp.SetParentAsCurrentDirectory(); }},
      {"> MKD x|257 x", [](F& ftp) { return ftp.CreateDirectory("x"); }},
      {"> RMD x|250 x", [](F& ftp) { return ftp.RemoveDirectory("x"); }},
      {"> DELE x|250 x", [](F& ftp) { return ftp.DeleteFile("x"); }},
      {"> RNFR x|350 x|> RNTO y|250 x", [](F& ftp) { return ftp.RenameFile("x", "y"); }},
      {"> QUIT|221 x", [](F& ftp) { return ftp.CloseConnection(); }}};
  const char* const kNumbers =
      "331 38 332 39 350 40 421 41 425 42 450 46 451 45 452 46 500 47 501 48 502 49 503 50 504 51 "
      "530 52 532 53 550 54 551 55 552 56 553 57 599 0 200 0 25 0 ";
  for (const auto& [script, method] : kMethods) {
    std::istringstream numbers(kNumbers);
    for (std::string code, number; numbers >> code >> number;) {
      Desk desk;
      EXPECT_EQ(desk.Says(script).Outcome(method(*desk.ftp)), "true");
      desk.LogIn().Says(script).script.back() = code;
      const std::string verb = std::string(script).substr(std::string(script).rfind('>') + 2);
      EXPECT_EQ(desk.Outcome(method(*desk.ftp)),
                number + " Process" + verb.substr(0, verb.find_first_of(" |")) + "Command");
    }
  }
  Desk desk;
  desk.Says("> PWD|257 \"/a \"\"b\"\"\" it|> CWD c|250 x|> CDUP|250 x|> CDUP|250 x|> RNFR x|550 x");
  EXPECT_TRUE(desk.ftp->GetCurrentDirectory());
  EXPECT_EQ(desk.ftp->CurrentDirectory(), "/a \"b\"");
  EXPECT_TRUE(desk.ftp->SetCurrentDirectory("c") && desk.ftp->SetCurrentDirectory(""));
  EXPECT_EQ(desk.ftp->CurrentDirectory(), "/a \"b\"/c");
  EXPECT_TRUE(desk.ftp->SetParentAsCurrentDirectory() && desk.ftp->SetParentAsCurrentDirectory());
  EXPECT_EQ(desk.ftp->CurrentDirectory(), "/");
  EXPECT_EQ(desk.Outcome(desk.ftp->RenameFile("x", "y")), "54 ProcessRNFRCommand");
  EXPECT_EQ(desk.ftp->GetLastServerResponse(), "550 x\r\n");
  EXPECT_TRUE(desk.Says("> PWD|257 \"/b").ftp->GetCurrentDirectory());
  EXPECT_EQ(desk.ftp->CurrentDirectory(), "/b");
  EXPECT_TRUE(desk.Says("> ABOR|225 x").ftp->CancelTransfer());
  EXPECT_TRUE(desk.Says("> QUIT|221 x").ftp->CloseConnection());
  EXPECT_EQ(desk.Outcome(desk.ftp->DeleteFile("x")), "19 ProcessDELECommand");
}

TEST(FtpClient, MovesFilesAndTellsAllInOrder) {
  Desk desk;
  desk.files.contents["C:\\big"] = "012345";
  desk.Says(
      "> TYPE I|200 ok|> PASV|227 here (10,0,0,5,4,1)|+|> REST 4|350 ok|> RETR big|"
      "D abc|150 here\r\n226 done|D de|.");
  EXPECT_EQ(desk.Fetch(4), "true");
  EXPECT_EQ(desk.files.contents["C:\\big"], "0123abcde");
  EXPECT_EQ(desk.Data().tried.back(), std::pair(Ipv4{0x0A000005}, std::uint16_t{1025}));
  EXPECT_EQ(
      desk.log,
      "TYPE I\r\n200 ok\r\nPASV\r\n227 here (10,0,0,5,4,1)\r\n(6)Connecting to: 10.0.0.5:1025\r\n"
      "REST 4\r\n350 ok\r\nRETR big\r\n150 here\r\n226 done\r\n(9)[3][5](10)");
  EXPECT_EQ(desk.files.open, 0);

  desk.log.clear();
  desk.ftp->PassiveMode = false;
  desk.files.contents["C:\\up"] = std::string(8192 + 1, 'u');
  desk.Says("> TYPE I|200 ok|> PORT 10,9,8,7,19,136|200 ok|> STOR up|+|150 here|226 done");
  EXPECT_TRUE(desk.ftp->UploadFile("C:\\up", "up"));
  EXPECT_EQ(desk.Data().sent, desk.files.contents["C:\\up"]);
  EXPECT_EQ(desk.Data().pieces, 3);
  EXPECT_EQ(desk.log,
            "TYPE I\r\n200 ok\r\n(5)PORT 10,9,8,7,19,136\r\n200 ok\r\nSTOR up\r\n(6)150 here\r\n(9)"
            "[4096][8192][8193]226 done\r\n(10)");
}

// What follows the making of the data connection, the outcome, and what the file holds then.
TEST(FtpClient, TheFinalReplyDecides) {
  const char* const kCases[][3] = {{"150 a|D abc|.|226 b", "true", "abc"},
                                   {".|125 a|226 b", "true", ""},
                                   {"D abc|.|226 b", "true", "abc"},
                                   {"550 a", "54 ProcessRETRCommand", "none"},
                                   {"150 a|D abc|.|451 b", "45 ProcessRETRCommand", "abc"},
                                   {"150 a|D abc|426 b", "43 ProcessRETRCommand", "abc"},
                                   {"150 a|D abc|!|226 b", "9 ProcessRETRCommand", "abc"},
                                   {"150 a|D abc|!|451 b", "45 ProcessRETRCommand", "abc"},
                                   {"150 a|D abcdef|426 b", "64 ProcessRETRCommand", "abcde"},
                                   {"150 a|D abc|x", "9 ProcessRETRCommand", "abc"}};
  for (const auto& [script, outcome, held] : kCases) {
    Desk desk;
    desk.files.diskLeft = 5;
    desk.Says(std::string(kPassive) + "> RETR big|" + script);
    EXPECT_EQ(desk.Fetch(), outcome) << script;
    const auto file = desk.files.contents.find("C:\\big");
    EXPECT_EQ(file == desk.files.contents.end() ? "none" : file->second, held);
    EXPECT_EQ(desk.files.open, 0);
    EXPECT_EQ(desk.Data().GetState(), TcpSocket::State::Closed);
  }
}

TEST(FtpClient, FailsBeforeAnythingMoves) {
  const char* const kCases[][2] = {
      {"> TYPE I|504 a", "51 ProcessTYPECommand"},
      {"> TYPE I|200 a|> PASV|502 b", "49 ProcessPASVCommand"},
      {"> TYPE I|200 a|> PASV|227 10,0,0,5,4,1", "63 ProcessPASVCommand"},
      {"> TYPE I|200 a|> PASV|227 (10,0,0,5,0,0)", "63 ProcessPASVCommand"},
      {"> TYPE I|200 a|> PASV|227 (10,0,0,6,4,1)", "12 MakePassiveDataConnection"}};
  for (const auto& [script, outcome] : kCases) {
    Desk desk;
    desk.sockets.unreachable[0x0A000006] = 10061;
    desk.Says(script);
    EXPECT_EQ(desk.Fetch(), outcome) << script;
  }
  for (const char* address : {"0,0,0,0", "100,64,0,1", "127,0,0,1", "169,254,0,1", "172,31,0,1",
                              "192,168,0,1", "8,8,8,8"}) {
    Desk desk;
    desk.ftp->CorrectsPassiveAddress = true;
    desk.Says(std::string("> TYPE I|200 a|> PASV|227 (") + address +
              ",4,1)|+|> RETR big|150 a|.|226 b");
    EXPECT_EQ(desk.Fetch(), "true");
    EXPECT_EQ(desk.Data().tried.back().first, (*address == '8' ? 0x08080808U : 0x0A010203U))
        << address;
  }
  Desk desk;
  desk.ftp->PassiveMode = false;
  desk.Says("> TYPE I|200 a|> PORT 10,9,8,7,19,136|425 b");
  EXPECT_EQ(desk.Fetch(), "42 ProcessPORTCommand");
  EXPECT_EQ(desk.Data().GetState(), TcpSocket::State::Closed);
  desk.Says("> TYPE I|200 a");
  desk.sockets.taken.insert(0);
  EXPECT_EQ(desk.Fetch(), "4 ProcessPORTCommand");
  EXPECT_EQ(desk.Outcome(desk.ftp->UploadFile("C:\\none", "x")), "64 UploadData");
  desk.ftp->PassiveMode = true;
  desk.files.contents["C:\\up"] = std::string(9000, 'u');
  for (const auto& [reply, outcome] :
       {std::pair("226 b", "9 UploadData"), {"452 b", "46 UploadData"}}) {
    desk.Says(std::string(kPassive) + "> STOR up|150 a|!|" + reply).Data().room = 5000;
    EXPECT_EQ(desk.Outcome(desk.ftp->UploadFile("C:\\up", "up")), outcome);
    desk.Data().receiveError = 0;
  }
}

TEST(FtpClient, AsksWhetherToWaitLonger) {
  Desk desk;
  desk.ftp->Timeout = 3;
  std::string asked;
  const auto box = [&](Answer answer) {
    return FakeMessageBoxes::Expected{
        kTimeOut, answer, [&] { asked += std::to_string((desk.ticks + 50) / 100) + " "; }};
  };
  desk.messageBoxes.expected = {box(Answer::Yes), box(Answer::No)};
  desk.ticks = 0;
  desk.Says("> DELE x");
  EXPECT_EQ(desk.Outcome(desk.ftp->DeleteFile("x")), "58 ProcessDELECommand");
  // Data put it off; then the server falls silent.
  desk.messageBoxes.expected = {box(Answer::Yes), box(Answer::No)};
  desk.ticks = 0;
  desk.Says(std::string(kPassive) + "> RETR big|150 a");
  desk.each = [&] {
    if (desk.ticks == 200) desk.Says("D abc");
  };
  EXPECT_EQ(desk.Fetch(), "58 ProcessRETRCommand");
  EXPECT_EQ(asked, "3 6 4 7 ");
  desk.each = nullptr;
  // What comes while the question is open answers no later command.
  const auto late = [&] { Desk::Arrives(desk.Control(), "250 late\r\n"); };
  desk.messageBoxes.expected = {{kTimeOut, Answer::No, [&] { desk.loop.Post(late); }}};
  desk.Says("> DELE x");
  EXPECT_FALSE(desk.ftp->DeleteFile("x"));
  EXPECT_TRUE(desk.Says("> PWD|257 a").ftp->GetCurrentDirectory());
}

// What the server answers to ABOR, and how long that takes.
TEST(FtpClient, CancelsATransfer) {
  struct {
    const char* answers;
    bool cancelled;
    int seconds;
  } const kCases[] = {{"426 a|226 b", true, 0},    {"226 a|225 b", true, 0},
                      {"426 a\r\n225 b", true, 0}, {"226 a", true, 4},
                      {"502 a", false, 4},         {"", false, 4}};
  for (const auto& row : kCases) {
    for (const bool upload : {false, true}) {
      Desk desk;
      desk.files.contents["C:\\up"] = std::string(100'000, 'u');
      desk.Data().room = 9000;
      desk.Says(std::string(kPassive) + (upload ? "> STOR up|150 a" : "> RETR big|150 a|D abc"));
      int begun = 0;
      int ended = 0;
      desk.each = [&] {
        if (!desk.script.empty() || begun != 0) return;
        begun = desk.ticks;
        desk.Says(std::string("> ABOR|") + row.answers + "|D xyz");
        EXPECT_FALSE(desk.ftp->CloseConnection());
        EXPECT_EQ(desk.ftp->FtpGetLastError(), 59);
        EXPECT_FALSE(desk.ftp->DeleteFile("x"));
        EXPECT_EQ(desk.ftp->CancelTransfer(), row.cancelled) << row.answers;
        ended = desk.ticks;
      };
      // Once is enough.
      desk.ftp->ReplyMessage = [&](const std::string& line) {
        EXPECT_FALSE(line == "ABOR\r\n" && desk.ftp->CancelTransfer());
      };
      desk.script.push_back("200 spare");
      const bool done = upload ? desk.ftp->UploadFile("C:\\up", "up")
                               : desk.ftp->DownloadFile("big", "C:\\big", 0);
      EXPECT_EQ(desk.Outcome(done), upload ? "43 UploadData" : "43 ProcessRETRCommand");
      EXPECT_EQ((ended - begun) / 100, row.seconds);
      EXPECT_EQ(desk.files.open, 0);
    }
  }
}

constexpr const char* kFtpUrl = "ftp://anna:secret@10.1.2.3:2100/sub/file";
constexpr const char* kData = "|> TYPE I|200 e|> PASV|227 (10,0,0,5,4,1)|+";
const std::string kGo = std::string("|> CWD sub|250 d") + kData;
const std::string kSize = "|> CWD sub|250 d|> TYPE I|200 e|> SIZE file|";
const std::string kActive = "|> CWD sub|250 d|> TYPE I|200 e|> PORT 10,9,8,7,19,136|200 p";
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
    const char* passive = "1";
  } kCases[] = {
      {"xyz", logIn + kGo + "|> REST 3|350 r" + kFetch, "", {}, "xyzabc[whole]"},
      {"", logIn + kActive + "|> RETR file|+|150 f|D abc|.|226 g", "", {}, "abc[whole]", false, ""},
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
  for (const auto& [before, script, box, answer, outcome, compat, passive] : kCases) {
    DownloadDesk desk;
    desk.switches.compat = compat;
    ScriptedFtpServer server(desk);
    desk.settings.WriteSetting("Internet", "FTP PASV", passive);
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
    const bool whole = std::string(outcome).ends_with("[whole]");
    EXPECT_EQ(desk.Shown(), whole ? "x--x Download Completed" : "x--- Download Aborted");
    const std::string& log = desk.downloads.header.txtHeader.Text();
    EXPECT_EQ(log.ends_with("226 g\r\nFTP_TRANSFER_COMLETED\r\n"), whole) << log;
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
