-- The sample data brings its own keys, which leave the identity sequences behind. Move each
-- sequence past the highest key of its table so that new rows get free keys.
DO $$
DECLARE
    c record;
BEGIN
    FOR c IN
        SELECT table_name, column_name
        FROM information_schema.columns
        WHERE table_schema = current_schema() AND is_identity = 'YES'
    LOOP
        EXECUTE format('SELECT setval(pg_get_serial_sequence(%L, %L), coalesce(max(%I), 0) + 1, false) FROM %I',
                       quote_ident(c.table_name), c.column_name, c.column_name, c.table_name);
    END LOOP;
END
$$;
