/*
 * Runs one set of tests against both the in-memory and the SQLite store, so the two have to agree
 * on typing, overwriting, text handling and listing order. Each test gets a new backend and
 * reaches its store only through the PrefsStore interface. A read gives an empty optional both for
 * an absent key and for a value of the other type.
 */
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "support/TestDir.h"

namespace engine {
namespace {

struct MemoryBackend {
    std::unique_ptr<PrefsStore> make() { return std::make_unique<MemoryPrefsStore>(); }
};

struct SqliteBackend {
    testing::TestDir dir;
    std::unique_ptr<PrefsStore> make() { return SqlitePrefsStore::Open(dir / "prefs.sqlite"); }
};

template <class Backend>
class PrefsStoreTest : public ::testing::Test {
protected:
    // Must stay declared before store: make() needs a finished backend, and members are destroyed
    // in reverse order, so the SQLite store goes away before the directory object that holds its
    // file.
    Backend backend;
    std::unique_ptr<PrefsStore> store = backend.make();
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(PrefsStoreTest, Backends);

TYPED_TEST(PrefsStoreTest, AbsentKeyReadsNothing) {
    EXPECT_FALSE(this->store->hasKey("missing"));
    EXPECT_EQ(this->store->getInt("missing"), std::nullopt);
    EXPECT_EQ(this->store->getString("missing"), std::nullopt);
    EXPECT_TRUE(this->store->all().empty());
}

TYPED_TEST(PrefsStoreTest, ReadOfTheOtherTypeReadsNothing) {
    this->store->setString("text", "5");
    this->store->setInt("number", 5);
    // The text "5" is not converted to a number, nor the number 5 to a text; hasKey still finds
    // both, whatever their type.
    EXPECT_EQ(this->store->getInt("text"), std::nullopt);
    EXPECT_EQ(this->store->getString("text"), "5");
    EXPECT_EQ(this->store->getString("number"), std::nullopt);
    EXPECT_EQ(this->store->getInt("number"), 5);
    EXPECT_TRUE(this->store->hasKey("text"));
    EXPECT_TRUE(this->store->hasKey("number"));
}

TYPED_TEST(PrefsStoreTest, OverwriteReplacesValueAndType) {
    this->store->setString("k", "old");
    this->store->setInt("k", 7);
    EXPECT_EQ(this->store->getInt("k"), 7);
    EXPECT_EQ(this->store->getString("k"), std::nullopt);

    this->store->setInt("k", 8);
    EXPECT_EQ(this->store->getInt("k"), 8);

    this->store->setString("k", "new");
    EXPECT_EQ(this->store->getInt("k"), std::nullopt);
    EXPECT_EQ(this->store->getString("k"), "new");
    // Changing the type replaces the entry instead of adding a second one, so four writes to "k"
    // leave one.
    ASSERT_EQ(this->store->all().size(), 1u);
}

TYPED_TEST(PrefsStoreTest, IntegerRangeRoundTrips) {
    for (int32_t v : {std::numeric_limits<int32_t>::min(), -1, 0, 1, std::numeric_limits<int32_t>::max()}) {
        this->store->setInt("v", v);
        EXPECT_EQ(this->store->getInt("v"), v);
    }
}

TYPED_TEST(PrefsStoreTest, OddKeysAndTextsRoundTrip) {
    const std::string cases[] = {
        "",
        "plain",
        "it's",
        "say \"hi\"",
        "' OR 1=1 --",
        "x'); DROP TABLE prefs; --",
        "line one\nline two\r\n",
        "tab\there\\back",
        "%s %n {}",
        "Ümlaut · 日本語 · 🚜",
        std::string(100000, 'L'),
    };
    for (const std::string& s : cases) {
        SCOPED_TRACE(s.substr(0, 40));
        // Each string is used both as a key and as a value. The suffix makes the value differ from
        // its key, so mixing up the two would show.
        this->store->setString(s, s + "|text");
        EXPECT_EQ(this->store->getString(s), s + "|text");
        this->store->setString("value", s);
        EXPECT_EQ(this->store->getString("value"), s);
        EXPECT_TRUE(this->store->hasKey(s));
    }
    // The 11 strings are distinct keys, the empty one included, and "value" is overwritten on
    // every pass, which makes 12 entries.
    EXPECT_EQ(this->store->all().size(), std::size(cases) + 1);
}

TYPED_TEST(PrefsStoreTest, AllListsEntriesInKeyByteOrder) {
    this->store->setString("b", "two");
    this->store->setInt("a", 1);
    this->store->setInt("B", 0);
    // Bytes compare as unsigned: "B" (0x42) comes before "a" (0x61) and "b" (0x62), and a key
    // starting with 0xC3 comes last. A case-insensitive order would put "B" after "a".
    this->store->setString("\xc3\xa4", "umlaut");
    auto all = this->store->all();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], (std::pair<std::string, PrefValue>{"B", PrefValue{0}}));
    EXPECT_EQ(all[1], (std::pair<std::string, PrefValue>{"a", PrefValue{1}}));
    EXPECT_EQ(all[2], (std::pair<std::string, PrefValue>{"b", PrefValue{std::string("two")}}));
    EXPECT_EQ(all[3], (std::pair<std::string, PrefValue>{"\xc3\xa4", PrefValue{std::string("umlaut")}}));
}

}  // namespace
}  // namespace engine
