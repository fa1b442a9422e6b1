// Field type names and classes, the alias's table list, and the edit marks
// of fixed-column values.

#include "ubasfkt.h"

#include "gerrors.h"
#include "tempdir.h"
#include "testdatabases.h"
#include "ubasfkt_testing.h"

#include "platform/db/database.h"
#include "platform/os/registryfile.h"

#include <gtest/gtest.h>

using platform::db::FieldType;

namespace {

struct TypeCase {
    FieldType type;
    const char *name;
    GFieldSemType semType;
};

TEST(UbasFktFieldTypes, NamesAndClassesFollowTheTypeTable)
{
    const TypeCase cases[] = {
        {FieldType::Unknown, "Unknown", gfseString},
        {FieldType::String, "String", gfseString},
        {FieldType::SmallInt, "Integer", gfseNumeric},
        {FieldType::Integer, "Integer", gfseNumeric},
        {FieldType::Word, "String", gfseString},
        {FieldType::Boolean, "Boolean", gfseBoolean},
        {FieldType::Float, "Float", gfseNumeric},
        {FieldType::Currency, "Currency", gfseNumeric},
        {FieldType::BCD, "BCD", gfseBinary},
        {FieldType::Date, "Date", gfseDate},
        {FieldType::Time, "Time", gfseDate},
        {FieldType::DateTime, "DateTime", gfseDate},
        {FieldType::Bytes, "Bytes", gfseString},
        {FieldType::VarBytes, "VarBytes", gfseString},
        {FieldType::AutoInc, "AutoInc", gfseString},
        {FieldType::Blob, "Blob", gfseMemo},
        {FieldType::Memo, "Memo", gfseMemo},
        {FieldType::Graphic, "Graphic", gfseMemo},
        {FieldType::FmtMemo, "FmtMemo", gfseMemo},
        {FieldType::ParadoxOle, "ParadoxOle", gfseOle},
        {FieldType::DBaseOle, "DBaseOle", gfseMemo},
        {FieldType::TypedBinary, "TypedBinary", gfseBinary},
        {FieldType::Cursor, "Cursor", gfseString},
        {FieldType::FixedChar, "FixedChar", gfseString},
        {FieldType::WideString, "String", gfseString},
        {FieldType::LargeInt, "LargeInt", gfseNumeric},
        {FieldType::ADT, "ADT", gfseString},
        {FieldType::Array, "Array", gfseString},
        {FieldType::Reference, "Reference", gfseString},
        {FieldType::DataSet, "DataSet", gfseString},
    };
    for (const TypeCase &c : cases) {
        EXPECT_EQ(FieldTypeName(c.type), c.name) << int(c.type);
        EXPECT_EQ(FieldSemType(c.type), c.semType) << int(c.type);
    }
    const auto outside = static_cast<FieldType>(int(FieldType::DataSet) + 1);
    EXPECT_EQ(FieldTypeName(outside), "not defined");
    EXPECT_EQ(FieldSemType(outside), gfseString);
}

struct MarkCase {
    const char *pattern;
    const char *oldValue;
    int length;
    const char *merged;  // after MergeMaskLiterals
    const char *stored;  // after ApplyShiftMarks
};

TEST(UbasFktEditMarks, MergeThenShift)
{
    const MarkCase cases[] = {
        // No marks: the new value replaces the old one.
        {"XY", "abcd", 4, "XY", "XY  "},
        {"XY", "abcd", 0, "XY", "XY"},
        // "," keeps the old character.
        {",,X", "abcd", 4, "abXd", "abXd"},
        {",,,,", "abcd", 4, "abcd", "abcd"},
        // ">" keeps it and opens a blank before it.
        {"a>", "xyz", 4, "ayz", "a yz"},
        {"a>", "xyzw", 4, "ayzw", "a yz"},
        // "<" deletes the old character at its place.
        {"a<cd", "abcd", 4, "abcd", "acd "},
        {"<<", "abcd", 0, "abcd", "cd"},
        // An old value shorter than the pattern (stored values lose their
        // trailing blanks): the marks take blanks, columns stay in place.
        {",,,,X", "ab", 5, "ab  X", "ab  X"},
        {",,X", "", 3, "  X", "  X"},
        // A "<" or ">" that the old value itself holds is data, not a mark.
        {",X", "<b<d", 4, "<X<d", "<X<d"},
        {",<", "a<c>", 4, "a<c>", "ac> "},
        {"X,", "><", 2, "X<", "X<"},
    };
    for (const MarkCase &c : cases) {
        const QString merged = MergeMaskLiterals(c.pattern, c.oldValue);
        EXPECT_EQ(merged, c.merged) << c.pattern << " over " << c.oldValue;
        EXPECT_EQ(ApplyShiftMarks(c.length, c.pattern, merged), c.stored)
            << c.pattern << " over " << c.oldValue;
    }
}

TEST(UbasFktEditMarks, ShiftCutsAndPadsToTheLength)
{
    EXPECT_EQ(ApplyShiftMarks(3, QStringLiteral("abcdef"), QStringLiteral("abcdef")), "abc");
    EXPECT_EQ(ApplyShiftMarks(6, QStringLiteral("ab"), QStringLiteral("ab")), "ab    ");
    EXPECT_EQ(ApplyShiftMarks(-1, QStringLiteral("ab"), QStringLiteral("ab ")), "ab ");
    // A ">" beyond the value pads it to the mark first.
    EXPECT_EQ(ApplyShiftMarks(0, QStringLiteral("abc>"), QStringLiteral("a")), "a   ");
    // A "<" beyond the value deletes nothing.
    EXPECT_EQ(ApplyShiftMarks(0, QStringLiteral("abc<"), QStringLiteral("abc")), "abc");
    // The cut to the length does not halve a character of two UTF-16 units.
    EXPECT_EQ(ApplyShiftMarks(2, QStringLiteral("ab"), QString::fromUtf8("a\U0001F600")), "a ");
    EXPECT_EQ(ApplyShiftMarks(3, QStringLiteral("ab"), QString::fromUtf8("a\U0001F600b")),
              QString::fromUtf8("a\U0001F600"));
    // A letter that loses its combining accent to the cut goes with it; the
    // blank in its place keeps the value at its length.
    EXPECT_EQ(ApplyShiftMarks(4, QString(), QStringLiteral("Cafe\u0301")), "Caf ");
}

// The alias list needs the database layer; skipped while it is not usable.
TEST(UbasFktAliasTables, ListsTheAliasTablesSorted)
{
    TestDir dir;
    const QString dbFile = dir.file(QStringLiteral("appl.sqlite"));
    platform::os::RegistryFile registry;
    registry.aliases.insert(QStringLiteral("APPL"), dbFile);
    const QString registryFile = dir.file(QStringLiteral("aliases.conf"));
    registry.save(registryFile);
    AliasRegistryScope registryScope(registryFile);

    try {
        auto connection = platform::db::Connection::open(dbFile, true);
        connection->exec(QStringLiteral("CREATE TABLE ZT002 (A VARCHAR(4))"));
        connection->exec(QStringLiteral("CREATE TABLE AT001 (A VARCHAR(4))"));
        connection->exec(QStringLiteral("CREATE TABLE mt003 (A VARCHAR(4))"));
    } catch (const std::exception &error) {
        GTEST_SKIP() << "database layer not usable yet: " << error.what();
    }

    QStringList list{QStringLiteral("old")};
    GetAliasTableNames(false, QStringLiteral("APPL"), list);
    EXPECT_EQ(list, QStringList{QStringLiteral("old")});
    GetAliasTableNames(true, QStringLiteral("APPL"), list);
    // Sorted as names are, without regard to case.
    EXPECT_EQ(list, (QStringList{QStringLiteral("AT001"), QStringLiteral("mt003"), QStringLiteral("ZT002")}));
    EXPECT_THROW(GetAliasTableNames(true, QStringLiteral("NOSUCHALIAS"), list), GDatabaseError);
}

}  // namespace
