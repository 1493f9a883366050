import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashSet;
import java.util.Set;

/** The names in an ELF64 shared object's dynamic symbol table that it defines. */
final class ElfSymbols {
    private ElfSymbols() {}

    static Set<String> defined(Path library) throws IOException {
        ByteBuffer elf = ByteBuffer.wrap(Files.readAllBytes(library)).order(ByteOrder.LITTLE_ENDIAN);
        long sectionTable = elf.getLong(0x28);
        int sectionSize = elf.getShort(0x3A) & 0xFFFF;
        int sectionCount = elf.getShort(0x3C) & 0xFFFF;
        Set<String> names = new HashSet<>();
        for (int i = 0; i < sectionCount; i++) {
            int header = (int) (sectionTable + (long) i * sectionSize);
            if (elf.getInt(header + 4) != 11) continue;  // SHT_DYNSYM
            long offset = elf.getLong(header + 0x18);
            long size = elf.getLong(header + 0x20);
            int link = elf.getInt(header + 0x28);
            long entry = elf.getLong(header + 0x38);
            int strings = (int) elf.getLong((int) (sectionTable + (long) link * sectionSize) + 0x18);
            for (long s = offset; s < offset + size; s += entry) {
                int nameOffset = elf.getInt((int) s);
                short sectionIndex = elf.getShort((int) s + 6);
                if (sectionIndex == 0) continue;  // undefined: imported, not defined here
                names.add(cString(elf, strings + nameOffset));
            }
        }
        return names;
    }

    private static String cString(ByteBuffer elf, int at) {
        StringBuilder b = new StringBuilder();
        for (int p = at; elf.get(p) != 0; p++) b.append((char) elf.get(p));
        return b.toString();
    }
}
