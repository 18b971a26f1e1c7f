-- The sites' server moves a table's identity past a key that a row was inserted with
-- explicitly, so later rows with generated keys never collide with it. PostgreSQL leaves
-- the sequence where it was; a trigger on each identity table moves it the same way.

DO $$
DECLARE
    c record;
BEGIN
    FOR c IN
        SELECT table_name, column_name
        FROM information_schema.columns
        WHERE table_schema = current_schema() AND is_identity = 'YES'
    LOOP
        EXECUTE format(
            'CREATE FUNCTION %I() RETURNS trigger LANGUAGE plpgsql AS $f$
             BEGIN
                 IF NEW.%I > coalesce(pg_sequence_last_value(%L::regclass), 0) THEN
                     PERFORM setval(%L::regclass, NEW.%I);
                 END IF;
                 RETURN NULL;
             END
             $f$',
            c.table_name || '_identity_follows', c.column_name,
            pg_get_serial_sequence(quote_ident(c.table_name), c.column_name),
            pg_get_serial_sequence(quote_ident(c.table_name), c.column_name), c.column_name);
        EXECUTE format('CREATE TRIGGER %I AFTER INSERT ON %I FOR EACH ROW EXECUTE FUNCTION %I()',
                       c.table_name || '_identity_follows', c.table_name,
                       c.table_name || '_identity_follows');
    END LOOP;
END
$$;
