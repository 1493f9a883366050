/** The ground: terrain tiles held natively. Holds "nativeid". */
public class na {
    static { Libraries.rastel(); }

    public long nativeid;
}
