/*
 * Checks the account and config files down to their bytes: what is created, what reading accepts
 * or refuses, and what writing keeps. The file tests put bytes into a temporary folder, read them
 * into a record and compare the fields or the error text, some after writing the record back. An
 * empty file is accepted by ReadConfig and ReadAccount, which give defaults, while ReadAccountFile
 * wants exactly one record. A refused account must leave the caller's record untouched, which a
 * marker balance of 1 shows. The last test needs no files and covers the colour and graphics mode
 * tables.
 */
#include "data/settings_files.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "data/bytes.h"
#include "data/record_file.h"
#include "data/tests/fixture_database.h"

namespace vt {
namespace {

TEST(DataSettingsFiles, DefaultAccountFile) {
  TemporaryDirectory dir;
  const std::string path = dir.File(kAccountFile);
  WriteBytes(path, {});
  ASSERT_TRUE(CreateDefaultAccount(path));
  const std::vector<uint8_t> bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 45u);
  AccountSettings a;
  // A value the default file does not hold, so the 0 found below must come from the read.
  a.borrowMode = 9;
  ASSERT_TRUE(ReadAccount(path, a));
  EXPECT_EQ(a.initialBalance, 25000);
  EXPECT_EQ(a.weeklyInvestment, 0);
  EXPECT_EQ(a.targetInvestment, 3000);
  // Taken straight from the file, as bytes 12 to 15 are a reserved single that no check here
  // reaches through a field.
  EXPECT_EQ(GetSingle(bytes.data() + 12), 32000);
  EXPECT_EQ(a.commission, 30);
  EXPECT_EQ(a.borrowText.Raw(), "NONE" + std::string(11, ' '));
  EXPECT_EQ(a.borrowMode, 0);
  // Rates are fractions held in singles, so 0.07 is not exact. Adding 0.5 before cutting to a
  // whole number gives 7 even when the product falls slightly short.
  EXPECT_EQ(static_cast<int>(a.borrowRate * 100 + 0.5f), 7);
  EXPECT_EQ(static_cast<int>(a.cashRate * 100 + 0.5f), 6);

  // An account that is present is left alone.
  a.commission = 12;
  ASSERT_TRUE(WriteAccount(path, a));
  ASSERT_TRUE(CreateDefaultAccount(path));
  AccountSettings again;
  ASSERT_TRUE(ReadAccount(path, again));
  EXPECT_EQ(again.commission, 12);

  // A missing file is created too.
  ASSERT_TRUE(RemoveFileIfPresent(path));
  ASSERT_TRUE(CreateDefaultAccount(path));
  EXPECT_EQ(ReadBytes(path).size(), 45u);
}

TEST(DataSettingsFiles, MissingOrEmptyConfigReadsAsTheMonochromeDefault) {
  TemporaryDirectory dir;
  const std::string path = dir.File(kConfigFile);
  ConfigRecord c;
  // A stale value: reading a missing file has to overwrite the record with the defaults, not leave
  // it alone.
  c.frameFg = 99;
  ASSERT_TRUE(ReadConfig(path, c));
  EXPECT_EQ(c, DefaultConfig());
  WriteBytes(path, {});
  ASSERT_TRUE(ReadConfig(path, c));
  EXPECT_EQ(c, DefaultConfig());
  EXPECT_EQ(c.frameFg, 7);
  EXPECT_EQ(c.statusBg, 7);
  EXPECT_EQ(c.graphicsMode, 0);
  EXPECT_EQ(c.tourOffered, 0);
  EXPECT_EQ(c.reservedText.Raw(), std::string(25, ' '));

  ASSERT_TRUE(WriteConfig(path, c));
  std::vector<uint8_t> bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 73u);
  EXPECT_EQ(bytes[69], 0);
  EXPECT_EQ(bytes[70], 0);
  EXPECT_EQ(bytes[44], ' ');
}

TEST(DataSettingsFiles, ShortFilesAreReported) {
  TemporaryDirectory dir;
  WriteBytes(dir.File(kConfigFile), std::vector<uint8_t>(40, 1));
  // One byte less than an account record, the closest length that must fail. Unlike an empty file,
  // a partial one gets no defaults.
  WriteBytes(dir.File(kAccountFile), std::vector<uint8_t>(44, 1));
  ConfigRecord c;
  AccountSettings a;
  Status s = ReadConfig(dir.File(kConfigFile), c);
  EXPECT_FALSE(s);
  EXPECT_NE(s.message().find("shorter than one record of 73 bytes"), std::string::npos);
  EXPECT_FALSE(ReadAccount(dir.File(kAccountFile), a));
}

TEST(DataSettingsFiles, AnAccountThatIsNotFiniteIsDamaged) {
  TemporaryDirectory dir;
  const std::string path = dir.File(kAccountFile);
  for (const auto& [offset, expected] :
       {std::pair{0, "the initial balance is not a number"},
        std::pair{16, "the commission is infinite"},
        std::pair{41, "the rate earned on cash is not a number"}}) {
    std::vector<uint8_t> bytes(AccountSettings::kSize);
    AccountSettings{}.Encode(bytes.data());
    const float bad = offset == 16 ? std::numeric_limits<float>::infinity()
                                   : std::numeric_limits<float>::quiet_NaN();
    // Spoils one single of an otherwise default record: offset 0 is the balance, 16 the commission
    // and 41 the cash rate, the last 4 of the 45 bytes.
    PutSingle(bytes.data() + offset, bad);
    WriteBytes(path, bytes);
    AccountSettings a;
    a.initialBalance = 1;
    const Status s = ReadAccount(path, a);
    EXPECT_FALSE(s) << expected;
    EXPECT_NE(s.message().find(std::string(expected) + "; the account file is damaged"),
              std::string::npos)
        << s.message();
    EXPECT_EQ(a.initialBalance, 1) << "left as it was";
  }
}

// What the account screen can enter bounds what an account file may hold: any other file (a
// text, a database file) or a damaged one is refused naming the field, before a test computes
// with it.
TEST(DataSettingsFiles, AnAccountTheScreenCouldNotHaveEnteredIsRefused) {
  TemporaryDirectory dir;
  const std::string path = dir.File("given.ini");
  // Encodes the default account with one change applied, so that change alone decides between
  // acceptance and refusal.
  auto encoded = [](void (*change)(AccountSettings&)) {
    AccountSettings a;
    change(a);
    std::vector<uint8_t> bytes(AccountSettings::kSize);
    a.Encode(bytes.data());
    return bytes;
  };
  const std::string text = "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin\n";
  // The bounds follow from what can be typed. Twenty nines round to 1e20 in a single, so that
  // value itself must pass; a minus sign uses one place and leaves 19 digits, hence -1e19. A rate
  // is typed as a percent and divided by 100, so its upper bound is 1e20 / 100 = 1e18. The margin
  // case changes only the mode number and keeps the default borrowing text, so the two disagree.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;  // "" = accepted
  } cases[] = {
      {"a text file", std::vector<uint8_t>(text.begin(), text.end()),
       "given.ini: length 62 is not one account record of 45 bytes; it is no account file"},
      {"a record and a byte more", std::vector<uint8_t>(46, 0),
       "given.ini: length 46 is not one account record of 45 bytes"},
      {"an empty file named by the user", {}, "given.ini: length 0 is not one account record"},
      {"the largest balance 20 digits give",
       encoded([](AccountSettings& a) { a.initialBalance = 99999999999999999999.0f; }), ""},
      {"a balance beyond them", encoded([](AccountSettings& a) { a.initialBalance = 7.588e31f; }),
       "given.ini: the initial balance 7.588e+31 is outside what the account screen can enter "
       "(-1e+19 to 1e+20); the account file is damaged"},
      {"a commission below 19 digits and a sign",
       encoded([](AccountSettings& a) { a.commission = -2e19f; }),
       "given.ini: the commission -2e+19 is outside what the account screen can enter"},
      {"the largest rate (typed over 1, divided by 100)",
       encoded([](AccountSettings& a) { a.cashRate = 1e18f; }), ""},
      {"a rate beyond it", encoded([](AccountSettings& a) { a.borrowRate = 1e19f; }),
       "given.ini: the rate paid on borrowed money 1e+19 is outside what the account screen can "
       "enter (-1e+19 to 1e+18)"},
      {"an unknown borrowing mode", encoded([](AccountSettings& a) { a.borrowMode = 5; }),
       "given.ini: the borrowing mode 5 is none of 0 (NONE), 1 (UNLIMITED) and 2 (50% MARGIN)"},
      {"a mode text of another mode",
       encoded([](AccountSettings& a) { a.borrowMode = kBorrowMargin; }),
       "given.ini: the borrowing text is not \"50% MARGIN\" of the borrowing mode 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(path, c.bytes);
    AccountSettings a;
    a.initialBalance = 1;
    const Status s = ReadAccountFile(path, a);
    if (*c.message == 0) {
      EXPECT_TRUE(s) << s.message();
      continue;
    }
    // "given.ini" has 9 characters, so this compares the folder part: the message must open with
    // the path, while the next check looks for the rest from the file name on.
    EXPECT_EQ(s.message().substr(0, path.size() - 9), path.substr(0, path.size() - 9));
    EXPECT_NE(s.message().find(c.message), std::string::npos) << s.message();
    EXPECT_EQ(a.initialBalance, 1) << "left as it was";
  }
  // vtacct.ini itself may be empty: the main menu writes the defaults into it.
  WriteBytes(path, {});
  AccountSettings a;
  EXPECT_TRUE(ReadAccount(path, a));
  EXPECT_EQ(a, AccountSettings{});
}

TEST(DataSettingsFiles, RewritingKeepsReservedBytes) {
  TemporaryDirectory dir;
  const std::string path = dir.File(kConfigFile);
  std::vector<uint8_t> original(73);
  // All 73 values differ, since 7 is odd and i * 7 does not repeat modulo 256 this early, so a
  // byte moved within the record shows up.
  for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<uint8_t>(i * 7 + 1);
  original.push_back(0xAB);  // a byte after record 1
  WriteBytes(path, original);
  ConfigRecord c;
  ASSERT_TRUE(ReadConfig(path, c));
  c.tourOffered = 1;
  ASSERT_TRUE(WriteConfig(path, c));
  std::vector<uint8_t> after = ReadBytes(path);
  ASSERT_EQ(after.size(), original.size());
  // tourOffered fills bytes 71 and 72, the end of the record. Putting the old two bytes back and
  // comparing whole files proves that nothing else changed, the extra byte at 73 included.
  EXPECT_EQ(GetInt16(after.data() + 71), 1);
  after[71] = original[71];
  after[72] = original[72];
  EXPECT_EQ(after, original);

  const std::string account = dir.File(kAccountFile);
  std::vector<uint8_t> bytes(45);
  AccountSettings{}.Encode(bytes.data());
  // Four bytes of 0x41 make an ordinary finite single, about 12. Writing the record back must keep
  // it and not put a default in its place.
  for (int i = 12; i < 16; ++i) bytes[i] = 0x41;  // the reserved single
  WriteBytes(account, bytes);
  AccountSettings a;
  ASSERT_TRUE(ReadAccount(account, a));
  ASSERT_TRUE(WriteAccount(account, a));
  EXPECT_EQ(ReadBytes(account), bytes);
}

TEST(DataSettingsFiles, ColourTablesAndModeTable) {
  ConfigRecord c;
  ApplyColourTable(c);
  // The banner pair is listed background first, unlike the others, so the expected 3, 0 means
  // background 3 and foreground 0.
  const int16_t colour[] = {c.frameFg,  c.frameBg,     c.statusFg,    c.statusBg, c.textFg,
                            c.textBg,   c.highlightFg, c.highlightBg, c.titleFg,  c.titleBg,
                            c.bannerBg, c.bannerFg,    c.headingFg,   c.headingBg};
  const int16_t expectedColour[] = {11, 1, 11, 6, 14, 0, 14, 6, 11, 1, 3, 0, 11, 0};
  EXPECT_TRUE(std::equal(std::begin(colour), std::end(colour), std::begin(expectedColour)));
  // c still holds the colour table, so this checks overwriting too: frameFg has to go from 11 to
  // 7.
  ApplyMonochromeTable(c);
  const int16_t mono[] = {c.frameFg,  c.frameBg,     c.statusFg,    c.statusBg, c.textFg,
                          c.textBg,   c.highlightFg, c.highlightBg, c.titleFg,  c.titleBg,
                          c.bannerBg, c.bannerFg,    c.headingFg,   c.headingBg};
  const int16_t expectedMono[] = {7, 0, 0, 7, 7, 0, 0, 7, 0, 7, 0, 7, 0, 7};
  EXPECT_TRUE(std::equal(std::begin(mono), std::end(mono), std::begin(expectedMono)));

  struct Mode {
    int mode, palette, colours, colourDisplay, maxX, maxY, columns, rows;
  };
  // maxX and maxY are the last coordinates, not sizes: mode 9 has 639 and 349, for 640 by 350
  // dots. Mode 0 has no dots but still 80 by 25 characters.
  const Mode modes[] = {
      {2, 0, 2, 0, 639, 199, 80, 25},     {3, 0, 2, 0, 719, 347, 80, 25},
      {4, 16, 16, 1, 639, 399, 80, 25},   {7, 16, 16, 1, 319, 199, 40, 25},
      {8, 16, 16, 1, 639, 199, 80, 25},   {9, 64, 16, 1, 639, 349, 80, 25},
      {10, 0, 2, 0, 639, 349, 80, 25},    {11, 216, 2, 0, 639, 479, 80, 30},
      {12, 216, 16, 1, 639, 479, 80, 30}, {0, 16, 16, 0, 0, 0, 80, 25},
  };
  for (const Mode& m : modes) {
    ApplyGraphicsMode(c, m.mode);
    EXPECT_EQ(c.graphicsMode, m.mode);
    EXPECT_EQ(c.paletteSize, m.palette) << m.mode;
    EXPECT_EQ(c.colourCount, m.colours) << m.mode;
    EXPECT_EQ(c.colourDisplay, m.colourDisplay) << m.mode;
    EXPECT_EQ(c.maxX, m.maxX) << m.mode;
    EXPECT_EQ(c.maxY, m.maxY) << m.mode;
    EXPECT_EQ(c.textColumns, m.columns) << m.mode;
    EXPECT_EQ(c.textRows, m.rows) << m.mode;
  }
  // Gets the values of mode 0, number included, so the 5 asked for is not kept in the record.
  ApplyGraphicsMode(c, 5);  // any other mode
  EXPECT_EQ(c.graphicsMode, 0);
  EXPECT_EQ(c.paletteSize, 16);
}

}  // namespace
}  // namespace vt
