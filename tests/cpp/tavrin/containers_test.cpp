// The intrusive list and hash table, on an element that sits in a table
// (tag 0) and a list (tag 1) at once, as the heap's buffer records do.
#include <gtest/gtest.h>

#include <vector>

#include "tavrin/datastruct/hashtable.h"
#include "tavrin/datastruct/linklist.h"

using namespace tavrin::datastruct;

namespace {

struct Item : Hashable<0>, Linkable<1> {
    explicit Item(int value) : value(value) {}
    int value;
};

using List = LinkList<Item, 1>;

// The list's elements by walking the iterator, checking both directions of
// every link on the way.
std::vector<int> contents(const List& list) {
    std::vector<int> values;
    for (auto it = list.iterator(); it.current != nullptr; it.next()) {
        Linkable<1>* link = it.current;
        EXPECT_EQ(link, link->next->prev);
        EXPECT_EQ(link, link->prev->next);
        values.push_back(it.element()->value);
    }
    return values;
}

bool linked(Item& item) { return static_cast<Linkable<1>&>(item).prev != nullptr; }

}  // namespace

TEST(TavrinLinkList, EmptyListHasNoStartAndAnEndedIterator) {
    List list;
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(nullptr, list.start());
    EXPECT_EQ(nullptr, list.iterator().current);
    EXPECT_EQ(nullptr, list.iterator().element());
}

TEST(TavrinLinkList, AppendsInOrderAndReAppendingMovesToTheEnd) {
    Item a(1), b(2), c(3);
    List list;
    list.addToEnd(&a);
    list.addToEnd(&b);
    list.addToEnd(&c);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), contents(list));
    EXPECT_EQ(&a, list.start());
    list.addToEnd(&a);  // already in this list: moves, is not linked twice
    EXPECT_EQ((std::vector<int>{2, 3, 1}), contents(list));
    list.addToEnd(&a);  // already last
    EXPECT_EQ((std::vector<int>{2, 3, 1}), contents(list));
}

TEST(TavrinLinkList, AddingToAnotherListOfTheSameTagLeavesTheFirst) {
    Item a(1), b(2);
    List first, second;
    first.addToEnd(&a);
    first.addToEnd(&b);
    second.addToEnd(&a);
    EXPECT_EQ((std::vector<int>{2}), contents(first));
    EXPECT_EQ((std::vector<int>{1}), contents(second));
}

TEST(TavrinLinkList, UnlinkIsIdempotentAndLeavesTheOtherTagAlone) {
    Item a(1), b(2), c(3);
    List list;
    HashTable<Item, 128, 0> table;
    for (Item* item : {&a, &b, &c}) {
        list.addToEnd(item);
        table.add(item, item->value);
    }
    static_cast<Linkable<1>&>(b).unlink();
    EXPECT_FALSE(linked(b));
    static_cast<Linkable<1>&>(b).unlink();  // in no list: nothing
    EXPECT_EQ((std::vector<int>{1, 3}), contents(list));
    EXPECT_EQ(&b, table.find(2));  // still filed under tag 0
    static_cast<Linkable<1>&>(a).unlink();
    static_cast<Linkable<1>&>(c).unlink();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(nullptr, list.start());

    Item loose(9);
    static_cast<Linkable<1>&>(loose).unlink();
    EXPECT_FALSE(linked(loose));
}

TEST(TavrinHashTable, KeysSharingABucketAreToldApart) {
    HashTable<Item, 128, 0> table;
    Item five(5), far(133), high(7), highother(8), missing(0);
    table.add(&five, 5);
    table.add(&far, 133);  // same bucket as 5
    table.add(&high, 0x0000000100000005ull);  // differs from 5 in the high word only
    table.add(&highother, 0xFFFFFFFF00000005ull);
    EXPECT_EQ(&five, table.find(5));
    EXPECT_EQ(&far, table.find(133));
    EXPECT_EQ(&high, table.find(0x0000000100000005ull));
    EXPECT_EQ(&highother, table.find(0xFFFFFFFF00000005ull));
    EXPECT_EQ(nullptr, table.find(261));
    EXPECT_EQ(nullptr, table.find(6));
    int inbucket = 0;
    for (auto it = table.buckets[5].iterator(); it.current != nullptr; it.next()) ++inbucket;
    EXPECT_EQ(4, inbucket);
    EXPECT_EQ(133u, static_cast<Hashable<0>&>(far).key);
}

TEST(TavrinHashTable, FindReturnsTheFirstAddedUnderAKeyAndReAddMoves) {
    HashTable<Item, 128, 0> table;
    Item first(1), second(2);
    table.add(&first, 42);
    table.add(&second, 42);
    EXPECT_EQ(&first, table.find(42));
    table.add(&first, 42);  // moves to the end of its bucket
    EXPECT_EQ(&second, table.find(42));
    table.add(&second, 43);  // re-filed under a new key, out of the old bucket
    EXPECT_EQ(&first, table.find(42));
    EXPECT_EQ(&second, table.find(43));
    EXPECT_TRUE(table.buckets[42].start() == &first);
    static_cast<Hashable<0>&>(first).unlink();
    EXPECT_EQ(nullptr, table.find(42));
    EXPECT_TRUE(table.buckets[42].isEmpty());
}
