#include "platform/sqlite/SaveSchema.h"

#include "platform/sqlite/Statement.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kTable = "preferences";

bool sameName(std::string_view a, std::string_view b) {  // SQL names ignore ASCII case
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool mentions(const std::string& upperType, const char* word) {
    return upperType.find(word) != std::string::npos;
}

// SQLite's rules for a column's affinity from its declared type, in their order.
enum class Affinity { Integer, Text, Blob, Real, Numeric };

Affinity affinityOf(std::string_view declared) {
    std::string type(declared);
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
    if (mentions(type, "INT")) return Affinity::Integer;
    if (mentions(type, "CHAR") || mentions(type, "CLOB") || mentions(type, "TEXT")) return Affinity::Text;
    if (type.empty() || mentions(type, "BLOB")) return Affinity::Blob;
    if (mentions(type, "REAL") || mentions(type, "FLOA") || mentions(type, "DOUB")) return Affinity::Real;
    return Affinity::Numeric;
}

// A STRICT table checks types by name: its key must be TEXT and its value ANY, which keeps both kinds.
bool keyTypeFits(std::string_view declared, bool strict) {
    return strict ? sameName(declared, "TEXT") : affinityOf(declared) == Affinity::Text;
}
bool valueTypeFits(std::string_view declared, bool strict) {
    return strict ? sameName(declared, "ANY") : affinityOf(declared) == Affinity::Blob;
}

// Whether the row-id table `name` has exactly the columns key and value, with key the whole primary key.
bool hasOurColumns(sqlite3* handle, std::string_view name, bool strict) {
    Statement columns(handle, "SELECT name, type, pk, hidden FROM pragma_table_xinfo(?1)");
    columns.bind(1, name);
    bool key = false;
    bool value = false;
    int count = 0;
    while (columns.step() == SQLITE_ROW) {
        ++count;
        const std::string_view column = columns.text(0);
        const bool primary = columns.integer(2) != 0;
        if (columns.integer(3) != 0) return false;  // a hidden or generated column
        if (sameName(column, "key"))
            key = primary && columns.integer(2) == 1 && keyTypeFits(columns.text(1), strict);
        if (sameName(column, "value")) value = !primary && valueTypeFits(columns.text(1), strict);
    }
    return count == 2 && key && value;
}

// The name of the index SQLite keeps for the table's primary key, when the key compares bytes as they are.
std::string binaryKeyIndex(sqlite3* handle, std::string_view table) {
    Statement indexes(handle, "SELECT name FROM pragma_index_list(?1) WHERE origin = 'pk'");
    indexes.bind(1, table);
    if (indexes.step() != SQLITE_ROW) return {};
    std::string index(indexes.text(0));
    Statement columns(handle, "SELECT coll FROM pragma_index_xinfo(?1) WHERE key = 1");
    columns.bind(1, index);
    int keyColumns = 0;
    bool binary = true;
    while (columns.step() == SQLITE_ROW) {
        ++keyColumns;
        binary = binary && sameName(columns.text(0), "BINARY");
    }
    return keyColumns == 1 && binary ? index : std::string();
}

// Whether `table` is a row-id table of our columns; its key index's name is put in `keyIndex`.
bool isOurTable(sqlite3* handle, std::string_view table, std::string& keyIndex) {
    Statement kind(handle, "SELECT wr, strict FROM pragma_table_list(?1) WHERE schema = 'main'");
    kind.bind(1, table);
    if (kind.step() != SQLITE_ROW || kind.integer(0) != 0) return false;  // WITHOUT ROWID has no row ids
    if (!hasOurColumns(handle, table, kind.integer(1) != 0)) return false;
    keyIndex = binaryKeyIndex(handle, table);
    return !keyIndex.empty();
}

}  // namespace

SaveSchema inspectSaveSchema(sqlite3* handle) {
    Statement objects(handle, "SELECT type, name, sql IS NULL FROM sqlite_master");
    std::string table;
    std::vector<std::string> builtIndexes;  // those SQLite made for the table's constraints
    bool other = false;
    int code = SQLITE_ROW;
    while ((code = objects.step()) == SQLITE_ROW) {
        const std::string_view type = objects.text(0);
        const std::string_view name = objects.text(1);
        if (type == "table" && sameName(name, kTable)) {
            table = name;
        } else if (type == "index" && objects.integer(2) != 0) {
            builtIndexes.emplace_back(name);
        } else {
            other = true;
        }
    }
    if (code != SQLITE_DONE) return SaveSchema::Unlisted;
    std::string keyIndex;
    if (table.empty() || !isOurTable(handle, table, keyIndex)) {
        return table.empty() && !other && builtIndexes.empty() ? SaveSchema::Empty : SaveSchema::Foreign;
    }
    // A second constraint (a UNIQUE value) would refuse writes the game makes.
    other = other || std::any_of(builtIndexes.begin(), builtIndexes.end(),
                                 [&keyIndex](const std::string& index) { return index != keyIndex; });
    return other ? SaveSchema::OursAndMore : SaveSchema::Ours;
}

}  // namespace engine
