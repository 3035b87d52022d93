// The SQLite wrapper's binds on a real file: a parameter that cannot be bound stops the statement
// from running with a value missing, says why, and a reset makes it usable again.
#include "record/Sqlite.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/TempFolder.h"

namespace {

class SqliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_db.Open(m_folder.File("binds.db"), SqliteOpen::ReadWriteCreate));
        ASSERT_TRUE(m_db.Execute("CREATE TABLE t(a, b)"));
        ASSERT_TRUE(m_insert.Prepare(m_db, "INSERT INTO t(a, b) VALUES(?1, :b)"));
        // Values above 64 bytes are too big for this connection.
        sqlite3_limit(m_db.Handle(), SQLITE_LIMIT_LENGTH, 64);
    }

    std::int64_t Rows() {
        CSqliteStatement count;
        EXPECT_TRUE(count.Prepare(m_db, "SELECT count(*) FROM t"));
        EXPECT_EQ(count.Step(), StepResult::Row);
        return count.ColumnInt(0);
    }

    TempFolder m_folder;
    CSqliteDb m_db;
    CSqliteStatement m_insert;
};

TEST_F(SqliteTest, AFailedBindRefusesTheStepUntilReset) {
    struct Case {
        const char* name;
        std::function<bool(CSqliteStatement&)> bind;
        int code;
    };
    const std::string tooBig(100, 'x');
    const Case cases[] = {
        {"a parameter number the statement lacks", [](CSqliteStatement& s) { return s.BindInt(3, 1); },
         SQLITE_RANGE},
        {"a text past the length limit", [&](CSqliteStatement& s) { return s.BindText(1, tooBig); },
         SQLITE_TOOBIG},
        {"a blob past the length limit", [&](CSqliteStatement& s) { return s.BindNamedBlob(":b", tooBig); },
         SQLITE_TOOBIG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(m_insert.BindInt(1, 7));
        EXPECT_FALSE(c.bind(m_insert));
        // A later bind that works does not hide the first failure.
        EXPECT_TRUE(m_insert.BindNamedText(":b", "fine"));
        EXPECT_EQ(m_insert.Step(), StepResult::Failed);
        EXPECT_EQ(m_db.Error().Primary(), c.code);
        EXPECT_NE(m_db.Error().message.find("cannot bind parameter"), std::string::npos)
            << m_db.Error().message;
        m_insert.Reset();
        EXPECT_EQ(Rows(), 0) << "nothing ran with a value missing";
    }
    EXPECT_TRUE(m_insert.BindInt(1, 7));
    EXPECT_TRUE(m_insert.BindNamedText(":b", "fine"));
    EXPECT_TRUE(m_insert.BindNamedInt(":unused", 1)) << "a name the statement does not use is left alone";
    EXPECT_EQ(m_insert.Step(), StepResult::Done);
    EXPECT_EQ(Rows(), 1);
}

} // namespace
